// A session's end as a value: why the door ends, its exit code and, for a
// signal, which one. Whoever decides an ending throws it (EndSession in
// platform/program_end.h); it travels out to the program's entry, which runs
// the shutdown in one sequence and exits with the code. Every layer may
// include this.
#pragma once

#include <string>

enum class EndReason {
  quit,                     // the caller left through the menu
  carrierLost,              // the line hung up (or the sysop's terminal, locally)
  timeUsedUp,               // the session's minutes ran out
  idleTimeOut,              // no key for the idle minutes
  sysopEject,               // the sysop's F10
  terminatedBySignal,       // a termination signal at a wait point
  error,                    // a fault, with its code
  portFailure,              // the caller's line did not open
  noTerminal,               // a local session without a terminal
  configurationUnreadable,  // the configuration file cannot be opened
  configurationReadFault,   // the configuration file failed mid-read
  invalidConfiguration,     // a line of the configuration file is no setting
  dropFileMissing,          // the drop file is not there
  dropFileUnreadable,       // the drop file cannot be opened
  dropFileTooShort,         // the drop file lacks lines the door needs
};

struct SessionEnd {
  EndReason reason = EndReason::quit;
  int exitCode = 0;
  int signalNumber = 0;  // the signal of terminatedBySignal
};

// The reason as the door log's end line names it ("carrier lost",
// "terminated by signal 15").
std::string EndReasonText(const SessionEnd& end);
// The door log's end line: "session end: <reason> (exit code N)".
std::string SessionEndLine(const SessionEnd& end);
