#include "door/terminal/output_capture.h"

#include <utility>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "platform/colours.h"
#include "serial/memory_line.h"
#include "serial/serial_port.h"

namespace {

// What a capture changes, kept to be put back.
struct SavedOutput {
  SerialBackEnd* line = nullptr;
  bool utf8Output = false;
  TerminalColours colours;
};

MemoryLine captureLine;
SavedOutput saved;

}  // namespace

void StartOutputCapture() {
  saved = {ActiveLine(), utf8Output, CallerColours()};
  captureLine.sent.clear();
  SelectBackEnd(&captureLine);
  WritableSession().outputCaptured = true;
  utf8Output = false;  // CP437 bytes, as a BBS terminal takes them
  SendRaw("\x1b[0m");
  AssumeCallerColours({colour::lightGrey, colour::black});
}

std::string FinishOutputCapture() {
  SelectBackEnd(saved.line);
  WritableSession().outputCaptured = false;
  utf8Output = saved.utf8Output;
  AssumeCallerColours(saved.colours);
  return std::exchange(captureLine.sent, std::string());
}
