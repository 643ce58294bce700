#include "door/terminal/door_sink.h"

#include <cstdint>

#include "door/record/door_session.h"
#include "door/terminal/carrier.h"
#include "door/terminal/output.h"
#include "platform/cp437.h"
#include "platform/local_console.h"
#include "serial/serial_port.h"

void DoorSink::Send(std::string_view bytes) {
  if (Session().localMode) return;
  // What is known already, without asking the line: a read that found its
  // end, a write it refused, a hang-up. The waits and the writes learn it.
  if (KnownCarrierLost()) HandleCarrierLoss();
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (encoding == LineEncoding::utf8 && byte >= 0x80) {
      for (char u : Cp437ToUtf8(byte)) SendByte(static_cast<std::uint8_t>(u));
    } else {
      SendByte(byte);
    }
  }
}

void DoorSink::DrawText(std::string_view text) {
  if (Session().configuration.localScreenOff) {
    // Nothing drawn; the cursor moves on as if it had been.
    ConsoleGotoXY(ConsoleWhereX() + static_cast<int>(text.size()), ConsoleWhereY());
  } else {
    ConsoleWrite(text);
  }
}

void DoorSink::DrawLineBreak() {
  ConsoleLineBreak();
}

void DoorSink::DrawClear() {
  if (Session().configuration.localScreenOff) {
    SetLocalForeground(Session().configuration.statusFore);
    SetLocalBackground(Session().configuration.statusBack);
  }
  ConsoleClearWindow();
  if (Session().configuration.localScreenOff) ShowLocalScreenOff();
}

void DoorSink::DrawClearToEndOfLine() {
  ConsoleClearToEndOfLine();
}

void DoorSink::DrawCursorAt(int x, int y) {
  ConsoleGotoXY(x, y);
}

void DoorSink::DrawForeground(int colour) {
  if (!Session().configuration.localScreenOff) SetLocalForeground(colour);
}

void DoorSink::DrawBackground(int colour) {
  if (!Session().configuration.localScreenOff) SetLocalBackground(colour);
}
