// Queuing a league packet for the mailer in a BinkleyTerm-style outbound
// (BSO, as binkd keeps it): for the address Z:N/F the flow file is
// <outbound>/NNNNFFFF.flo, for a point Z:N/F.P <outbound>/NNNNFFFF.pnt/
// 0000PPPP.flo (net, node and point in four lower-case hex digits each),
// each with its busy flag (.bsy) beside it. The line "^" + the packet's
// absolute path + CR LF asks the mailer to send the file and delete it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "door/record/door_session.h"

struct FlowFileNames {
  std::string pointDirectory;  // the .pnt directory of a point; empty for a node
  std::string flow;
  std::string busy;
};

FlowFileNames FlowFileNamesOf(const LeagueOutbound& outbound);
// The line that queues the file at absolutePath.
std::string FlowLine(std::string_view absolutePath);

// How long a mailer's busy flag is waited for before queuing fails.
constexpr int busyFlagWaitMs = 10000;

// Appends each packet's line (absolutePaths[i]) to the flow file of
// outbounds[i] under its busy flag, all or none: false with problem naming
// the destination that failed, and then every flow file as it was. The
// outbound directories must exist: they are the mailer's.
bool QueueAllForMailer(const std::vector<LeagueOutbound>& outbounds,
                       const std::vector<std::string>& absolutePaths, std::string& problem,
                       int waitMs = busyFlagWaitMs);
// One packet for one outbound.
bool QueueForMailer(const LeagueOutbound& outbound, std::string_view absolutePath,
                    std::string& problem, int waitMs = busyFlagWaitMs);
