// Queuing a league packet for the mailer in a BinkleyTerm-style outbound
// (BSO, as binkd keeps it): for the address Z:N/F the flow file is
// <outbound>/NNNNFFFF.flo, for a point Z:N/F.P <outbound>/NNNNFFFF.pnt/
// 0000PPPP.flo (net, node and point in four lower-case hex digits each),
// each with its busy flag (.bsy) beside it. The line "^" + the packet's
// absolute path + CR LF asks the mailer to send the file and delete it.
#pragma once

#include <string>
#include <string_view>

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

// Appends the packet's line to the outbound's flow file under its busy flag;
// false with problem. The outbound directory must exist: it is the mailer's.
bool QueueForMailer(const LeagueOutbound& outbound, std::string_view absolutePath,
                    std::string& problem, int waitMs = busyFlagWaitMs);
