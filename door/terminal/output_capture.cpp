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
  bool localMode = false;
  bool utf8Output = false;
  std::uint8_t textFore = colour::lightGrey;
  std::uint8_t textBack = colour::black;
};

MemoryLine captureLine;
SavedOutput saved;

}  // namespace

void StartOutputCapture() {
  saved = {ActiveLine(), doorSession.localMode, utf8Output, doorSession.textFore,
           doorSession.textBack};
  captureLine.sent.clear();
  SelectBackEnd(&captureLine);
  doorSession.localMode = false;
  utf8Output = false;  // CP437 bytes, as a BBS terminal takes them
  SendRaw("\x1b[0m");
  doorSession.textFore = colour::lightGrey;
  doorSession.textBack = colour::black;
}

std::string FinishOutputCapture() {
  SelectBackEnd(saved.line);
  doorSession.localMode = saved.localMode;
  utf8Output = saved.utf8Output;
  doorSession.textFore = saved.textFore;
  doorSession.textBack = saved.textBack;
  return std::exchange(captureLine.sent, std::string());
}
