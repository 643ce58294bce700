// Queuing a file for a mailer (binkd and other BinkleyTerm-style mailers):
// a line appended to the flow file of the address it goes to, while the
// address's busy flag is held, so that the mailer, which takes the same
// flag before it reads or rewrites the flow file, never sees half a line.
#pragma once

#include <string_view>

// Takes the busy flag (busyPath created with O_CREAT|O_EXCL; while it is
// there, tried again every 100 ms for up to waitMs), appends line to the
// flow file (created when missing) with one write in append mode, and
// removes the flag. 0, EBUSY when the flag stayed for the whole wait, or the
// error number of the step that failed (ENOENT: the directory is missing).
int AppendUnderBusyFlag(std::string_view flowPath, std::string_view busyPath, std::string_view line,
                        int waitMs);
