// What start-up leaves behind in one process beyond the session record: the
// serial component's flags and the test hook that keeps the
// LoopbackLine as the caller's line. Tests that run StartDoor (or the whole
// program) put it back before and after each run.
#pragma once

#include "door/record/door_log.h"
#include "door/session/startup.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"
#include "serial/serial_port.h"

inline void ForgetStartupState() {
  ResetProgramEnd();
  keepPortOnExit = false;
  portOpenOk = false;
}

// Before a run: nothing left from an earlier one, the test's line kept.
inline void PrepareStartupRun() {
  ForgetStartupState();
  KeepSelectedLineForTests(true);
}

// After a run: the line selectable again, the sysop's terminal released.
inline void EndStartupRun() {
  KeepSelectedLineForTests(false);
  ForgetStartupState();
  PresenterClose();
}
