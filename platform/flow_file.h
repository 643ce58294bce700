// Queuing files for a mailer (binkd and other BinkleyTerm-style mailers):
// a line appended to the flow file of each address a file goes to, while
// the address's busy flag is held, so that the mailer, which takes the same
// flag before it reads or rewrites the flow file, never sees half a line.
// Several addresses are queued all or none: every flag is held until every
// line is in, and a failure puts back every flow file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct FlowFileLine {
  std::string flowPath;
  std::string busyPath;
  std::string line;
};

// Takes every busy flag (each busyPath created with O_CREAT|O_EXCL, so a
// link there counts as the flag held; while one is there, tried again
// every 100 ms for up to waitMs; a hang-up or a termination signal ends the
// wait), opens every flow file (created when missing; a link only by the
// link rule of link_rule.h), appends each line with one write in append
// mode, and removes the flags. 0 with every line appended, or the error
// number of the step that failed (EBUSY: a flag stayed for the whole wait;
// EINTR: the wait was ended; ENOENT: a directory is missing) with failed
// set to that line's index and every flow file as it was before: cut back
// to its old length, or removed when this call made it.
int AppendAllUnderBusyFlags(const std::vector<FlowFileLine>& lines, int waitMs,
                            std::size_t& failed);

// One line: AppendAllUnderBusyFlags for it alone.
int AppendUnderBusyFlag(std::string_view flowPath, std::string_view busyPath, std::string_view line,
                        int waitMs);
