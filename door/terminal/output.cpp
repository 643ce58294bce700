#include "door/terminal/output.h"

#include <array>
#include <string>

#include "door/record/door_session.h"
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

}  // namespace

void SendRaw(OutputSink& out, std::string_view text) {
  out.Send(Cut(text));
}

void WriteText(OutputSink& out, std::string_view text) {
  text = Cut(text);
  out.Send(text);
  out.DrawText(text);
}

void WriteLine(OutputSink& out, std::string_view text) {
  text = Cut(text);
  // Text and CR LF together hold 255 bytes at most: a 254-byte text loses
  // its LF, a 255-byte text both.
  std::string line(text);
  line += "\r\n";
  out.Send(Cut(line));
  out.DrawText(text);
  out.DrawLineBreak();
}

void ClearScreen(OutputSink& out) {
  // ESC[2J homes the cursor on ANSI-BBS terminals but not on VT100-style
  // ones (a UTF-8 terminal over telnet or SSH), so the clear is followed by
  // ESC[H: both kinds then start the next text in the top-left corner, where
  // the local console's cursor goes.
  out.Send(std::string{esc, '[', '2', 'J', esc, '[', 'H'});
  out.DrawClear();
}

void ClearToEndOfLine(OutputSink& out) {
  out.Send(std::string{esc, '[', 'K'});
  out.DrawClearToEndOfLine();
}

void MoveCursor(OutputSink& out, int x, int y) {
  const auto column = static_cast<std::uint16_t>(x);
  const auto row = static_cast<std::uint16_t>(y);
  out.DrawCursorAt(column, row);
  std::string sequence{esc, '['};
  sequence += std::to_string(row) + ";" + std::to_string(column) + "f";
  out.Send(sequence);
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

void SetForeground(OutputSink& out, int colour) {
  const auto n = static_cast<std::uint8_t>(colour);
  if (n > lastForeground || n == out.textFore) return;
  out.DrawForeground(n);
  if (n == colour::lightGrey && out.textBack == colour::black) {
    out.Send(resetSequence);
  } else {
    const std::string_view prefix = PrefixFor(n, out.textFore);
    std::string parameters(prefix);
    parameters += std::to_string(ForegroundCode(n));
    // The reset also made the caller's background black: put it back.
    if (StartsWithReset(prefix) && out.textBack != colour::black) {
      parameters += ';';
      parameters += std::to_string(BackgroundCode(out.textBack));
    }
    out.Send(Sgr(parameters));
  }
  out.textFore = n;
}

void SetBackground(OutputSink& out, int colour) {
  const auto n = static_cast<std::uint8_t>(colour);
  if (n > lastBackground || n == out.textBack) return;
  out.DrawBackground(n);
  out.textBack = n;
  out.Send(out.textFore == colour::lightGrey && n == colour::black
               ? resetSequence
               : Sgr(std::to_string(BackgroundCode(n))));
}

void SetColours(OutputSink& out, int fore, int back) {
  const auto f = static_cast<std::uint8_t>(fore);
  const auto b = static_cast<std::uint8_t>(back);
  if (f > lastForeground || b > lastBackground) return;
  // Only what changed is sent.
  if (f == out.textFore && b == out.textBack) return;
  if (f == out.textFore) {
    SetBackground(out, b);
    return;
  }
  if (b == out.textBack) {
    SetForeground(out, f);
    return;
  }
  out.DrawForeground(f);
  out.DrawBackground(b);
  if (f == colour::lightGrey && b == colour::black) {
    out.Send(resetSequence);
  } else {
    const std::string_view prefix = PrefixFor(f, out.textFore);
    std::string parameters(prefix);
    parameters += std::to_string(ForegroundCode(f));
    // After a reset the background is black already.
    if (!(StartsWithReset(prefix) && b == colour::black)) {
      parameters += ';';
      parameters += std::to_string(BackgroundCode(b));
    }
    out.Send(Sgr(parameters));
  }
  out.textFore = f;
  out.textBack = b;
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
