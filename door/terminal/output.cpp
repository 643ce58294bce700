#include "door/terminal/output.h"

#include <array>
#include <string>

#include "door/record/door_session.h"
#include "door/terminal/carrier.h"
#include "platform/centred_column.h"
#include "platform/colours.h"
#include "platform/local_console.h"
#include "serial/serial_port.h"

namespace {

constexpr std::size_t textCapacity = 255;
constexpr char esc = '\x1b';

// Foregrounds are the sixteen colours and the same blinking; backgrounds the
// first eight.
constexpr int lastForeground = colour::white + colour::blinking;
constexpr int lastBackground = colour::lightGrey;

// The door's texts hold at most 255 bytes; a longer argument keeps its start.
std::string_view Cut(std::string_view text) {
  return text.substr(0, textCapacity);
}

// ANSI colour index of each PC base colour (the PC puts blue in bit 0, ANSI
// puts red there).
constexpr std::array<int, 8> ansiColourIndexes = {0, 4, 2, 6, 1, 5, 3, 7};

int ForegroundCode(int colour) {
  return 30 + ansiColourIndexes[colour % 8];
}
int BackgroundCode(int colour) {
  return 40 + ansiColourIndexes[colour % 8];
}

// Colour groups: 0 plain, 1 bright, 2 blinking, 3 bright and blinking.
int Group(int colour) {
  return colour / 8;
}

// The attributes to send before the colour code, by new group (row) and the
// group of the colour the caller's terminal shows (column). A prefix that
// starts with the reset "0;" clears bold or blink the new colour lacks.
constexpr std::array<std::array<const char*, 4>, 4> sgrPrefixes = {{
    {"", "0;", "0;", "0;"},
    {"1;", "", "0;1;", "0;1;"},
    {"5;", "0;5;", "", "0;5;"},
    {"1;5;", "5;", "1;", ""},
}};

std::string_view PrefixFor(int newColour, int oldColour) {
  return sgrPrefixes[Group(newColour)][Group(oldColour)];
}

bool StartsWithReset(std::string_view prefix) {
  return prefix.substr(0, 2) == "0;";
}

std::string Sgr(std::string_view parameters) {
  std::string sequence{esc, '['};
  sequence += parameters;
  sequence += 'm';
  return sequence;
}

const std::string resetSequence = Sgr("0");

// What the output primitives send goes to the caller's line: the session is
// remote, or a capture is drawing into its own line.
bool ToLine() {
  return !Session().localMode || Session().outputCaptured;
}

bool LocalScreenOff() {
  return Session().configuration.localScreenOff;
}

// Moves the local cursor right by n without drawing (local screen off).
void SkipLocalColumns(std::size_t n) {
  ConsoleGotoXY(ConsoleWhereX() + static_cast<int>(n), ConsoleWhereY());
}

}  // namespace

void SendRaw(std::string_view text) {
  if (!CarrierPresent()) HandleCarrierLoss();
  for (char c : Cut(text)) SendByte(static_cast<std::uint8_t>(c));
}

void WriteText(std::string_view text) {
  text = Cut(text);
  if (ToLine()) SendRaw(text);
  if (LocalScreenOff()) {
    SkipLocalColumns(text.size());
  } else {
    ConsoleWrite(text);
  }
}

void WriteLine(std::string_view text) {
  text = Cut(text);
  if (ToLine()) {
    // Text and CR LF together hold 255 bytes at most: a 254-byte text loses
    // its LF, a 255-byte text both.
    std::string line(text);
    line += "\r\n";
    SendRaw(Cut(line));
  }
  if (LocalScreenOff()) {
    SkipLocalColumns(text.size());
  } else {
    ConsoleWrite(text);
  }
  ConsoleLineBreak();
}

void ClearScreen() {
  // ESC[2J homes the cursor on ANSI-BBS terminals but not on VT100-style
  // ones (a UTF-8 terminal over telnet or SSH), so the clear is followed by
  // ESC[H: both kinds then start the next text in the top-left corner, where
  // the local console's cursor goes.
  if (ToLine()) SendRaw(std::string{esc, '[', '2', 'J', esc, '[', 'H'});
  if (LocalScreenOff()) {
    SetLocalForeground(Session().configuration.statusFore);
    SetLocalBackground(Session().configuration.statusBack);
  }
  ConsoleClearWindow();
  if (LocalScreenOff()) ShowLocalScreenOff();
}

void ClearToEndOfLine() {
  if (ToLine()) SendRaw(std::string{esc, '[', 'K'});
  ConsoleClearToEndOfLine();
}

void MoveCursor(int x, int y) {
  const auto column = static_cast<std::uint16_t>(x);
  const auto row = static_cast<std::uint16_t>(y);
  ConsoleGotoXY(column, row);
  if (ToLine()) {
    std::string sequence{esc, '['};
    sequence += std::to_string(row) + ";" + std::to_string(column) + "f";
    SendRaw(sequence);
  }
}

void SetLocalForeground(int colour) {
  const auto n = static_cast<std::uint8_t>(colour);
  if (Session().configuration.localColour) {
    // Colours of 16 and above blink; the low four bits give the colour.
    std::uint8_t attribute = (localConsole.attribute & 0x70) | (n & 0x0F);
    if (n >= colour::blinking) attribute |= 0x80;
    ConsoleSetAttribute(attribute);
  }
  WritableSession().currentFore = n;
}

void SetLocalBackground(int colour) {
  const auto n = static_cast<std::uint8_t>(colour);
  if (Session().configuration.localColour) {
    ConsoleSetAttribute(
        static_cast<std::uint8_t>((localConsole.attribute & 0x8F) | ((n & 7) << 4)));
  }
  WritableSession().currentBack = n;
}

void SetForeground(int colour) {
  const auto n = static_cast<std::uint8_t>(colour);
  const DoorSession& s = Session();
  if (n > lastForeground || n == s.textFore) return;
  if (!LocalScreenOff()) SetLocalForeground(n);
  if (ToLine()) {
    if (n == colour::lightGrey && s.textBack == colour::black) {
      SendRaw(resetSequence);
    } else {
      const std::string_view prefix = PrefixFor(n, s.textFore);
      std::string parameters(prefix);
      parameters += std::to_string(ForegroundCode(n));
      // The reset also made the caller's background black: put it back.
      if (StartsWithReset(prefix) && s.textBack != colour::black) {
        parameters += ';';
        parameters += std::to_string(BackgroundCode(s.textBack));
      }
      SendRaw(Sgr(parameters));
    }
  }
  WritableSession().textFore = n;
}

void SetBackground(int colour) {
  const auto n = static_cast<std::uint8_t>(colour);
  const DoorSession& s = Session();
  if (n > lastBackground || n == s.textBack) return;
  if (!LocalScreenOff()) SetLocalBackground(n);
  WritableSession().textBack = n;
  if (ToLine()) {
    SendRaw(s.textFore == colour::lightGrey && n == colour::black
                ? resetSequence
                : Sgr(std::to_string(BackgroundCode(n))));
  }
}

void SetColours(int fore, int back) {
  const auto f = static_cast<std::uint8_t>(fore);
  const auto b = static_cast<std::uint8_t>(back);
  const DoorSession& s = Session();
  if (f > lastForeground || b > lastBackground) return;
  // Only what changed is sent.
  if (f == s.textFore && b == s.textBack) return;
  if (f == s.textFore) {
    SetBackground(b);
    return;
  }
  if (b == s.textBack) {
    SetForeground(f);
    return;
  }
  if (!LocalScreenOff()) {
    SetLocalForeground(f);
    SetLocalBackground(b);
  }
  if (ToLine()) {
    if (f == colour::lightGrey && b == colour::black) {
      SendRaw(resetSequence);
    } else {
      const std::string_view prefix = PrefixFor(f, s.textFore);
      std::string parameters(prefix);
      parameters += std::to_string(ForegroundCode(f));
      // After a reset the background is black already.
      if (!(StartsWithReset(prefix) && b == colour::black)) {
        parameters += ';';
        parameters += std::to_string(BackgroundCode(b));
      }
      SendRaw(Sgr(parameters));
    }
  }
  WritableSession().textFore = f;
  WritableSession().textBack = b;
}

TerminalColours CallerColours() {
  return {Session().textFore, Session().textBack};
}

void AssumeCallerColours(TerminalColours colours) {
  WritableSession().textFore = colours.fore;
  WritableSession().textBack = colours.back;
}

void ShowLocalScreenOff() {
  const std::string_view name = Session().programName.View();
  ConsoleGotoXY(CentredColumn(static_cast<int>(name.size()), OddWidth::leanLeft), 10);
  ConsoleWrite(name);
  ConsoleGotoXY(26, 12);
  ConsoleWrite("Local screen mode turned off.");
  ConsoleGotoXY(1, 1);
}

bool CallerLineUp() {
  return !Session().localMode && CarrierPresent();
}
