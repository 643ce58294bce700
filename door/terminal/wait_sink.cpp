#include "door/terminal/wait_sink.h"

#include <stdexcept>

#include "door/record/door_log.h"

namespace {
OutputSink* waitSink = nullptr;
}  // namespace

void SetWaitSink(OutputSink* out) {
  waitSink = out;
}

OutputSink& WaitSink() {
  if (waitSink == nullptr) {
    // Standard error may be the caller's line: the system log says it.
    LogError("error: a wait drew before the door's sink was set");
    throw std::logic_error("a wait drew before the door's sink was set");
  }
  return *waitSink;
}
