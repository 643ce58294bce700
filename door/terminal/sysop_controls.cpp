#include "door/terminal/sysop_controls.h"

#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/guards.h"
#include "door/terminal/key_codes.h"
#include "door/terminal/local_cursor.h"
#include "door/terminal/multitasker.h"
#include "door/terminal/output.h"
#include "door/terminal/status_row.h"
#include "platform/colours.h"
#include "platform/local_console.h"
#include "platform/program_end.h"

namespace {

// The help line, 61 bytes; 0xB3 is the CP437 vertical line. Columns 74 to 80
// stay free for the status clock; the charset the probe chose may follow in
// the columns between.
constexpr std::string_view helpText =
    " F1=Help Toggle \xB3 F2=Chat \xB3 F7=+5Min \xB3 F8=-5Min \xB3 F10=Eject \xB3";

// Starts every new chat line: the CP437 right-pointing double angle.
constexpr std::string_view promptMark = "\xAF";

constexpr int chatBannerRow = 19;
constexpr int chatFirstRow = 20;
constexpr int chatLowerHalfRow = 22;
constexpr int chatLastRow = 24;
constexpr int chatWrapColumn = 75;
constexpr std::size_t chatWordCapacity = 255;

constexpr std::uint8_t blankKey = ' ';

constexpr int sysopColour = colour::lightCyan;
constexpr int callerColour = colour::yellow;

void Echo(OutputSink& out, std::uint8_t key) {
  const char c = static_cast<char>(key);
  WriteText(out, std::string_view(&c, 1));
}

// A word that crossed the wrap column moves to the next line whole.
void WrapWord(OutputSink& out, const std::string& word, int wordStart) {
  if (wordStart == 0) {
    ChatLineBreak(out, true);
    return;
  }
  // At most one erase per column: with the local screen off the local
  // cursor does not move back, and the erasing must still end.
  for (int columns = ConsoleWhereX() - wordStart; columns > 0 && ConsoleWhereX() > wordStart;
       --columns) {
    WriteText(out, "\b \b");
  }
  ChatLineBreak(out, true);
  WriteText(out, word);
}

}  // namespace

SysopRequest SysopKey(OutputSink& out, int functionKey) {
  switch (functionKey) {
    case 1:
      ToggleHelpLine();
      break;
    case 2:
      if (!Session().chatActive) return SysopRequest::openChat;
      break;
    case 7:
      WritableSession().timeAdjust = static_cast<std::int16_t>(Session().timeAdjust + 5);
      break;
    case 8:
      WritableSession().timeAdjust = static_cast<std::int16_t>(Session().timeAdjust - 5);
      break;
    case 10:
      DecideEnd(EndReason::sysopEject);
      EjectCaller(out);
      EndSession(EndReason::sysopEject);
    default:
      break;
  }
  return SysopRequest::none;
}

void ToggleHelpLine() {
  // The clock beside the help line is drawn afresh at the next refresh.
  RedrawStatusClock();
  const StatusRowSave saved = EnterStatusRow();
  ConsoleGotoXY(1, Session().screenRows);
  ConsoleClearToEndOfLine();
  ConsoleWrite(helpText);
  // What CHARSET AUTO chose for this caller, in columns 62 to 72.
  if (!Session().probedCharset.Empty()) ConsoleWrite(" AUTO " + Session().probedCharset.Str());
  LeaveStatusRow(saved);
  if (!Session().configuration.localScreenOff) RestoreLocalCursor();

  // The second press lets the next refresh put the status line back.
  if (!Session().helpLineShown) {
    WritableSession().helpLineShown = true;
  } else {
    RedrawStatusLine();
    WritableSession().helpLineShown = false;
  }
}

ChatState OpenChat(OutputSink& out) {
  WritableSession().chatActive = true;
  MoveCursor(out, 1, chatBannerRow);
  SetColours(out, colour::black, colour::brown);
  WriteText(out, " The SYSOP wants to chat with you.       [ESC] to exit.");
  ClearToEndOfLine(out);
  SetColours(out, colour::lightGrey, colour::black);
  ClearRows(out, 1, chatFirstRow, chatLastRow);
  MoveCursor(out, 1, chatFirstRow);
  WriteText(out, promptMark);
  SetForeground(out, sysopColour);
  return ChatState{};
}

bool ChatKey(OutputSink& out, ChatState& chat, std::uint8_t key, bool remote) {
  // has the typing side changed?
  if (remote != chat.previousRemote) {
    SetForeground(out, remote ? callerColour : sysopColour);
    chat.previousRemote = remote;
  }
  Echo(out, key);
  if (key == keyCode::backspace) {
    WriteText(out, " \b");
    if (!chat.word.empty()) chat.word.pop_back();
  }
  if (key == keyCode::carriageReturn) {
    if (ConsoleWhereY() >= chatLastRow) {
      ChatLineBreak(out, false);
    } else {
      WriteText(out, "\n");
      if (ConsoleWhereY() == chatLowerHalfRow) ChatLineBreak(out, false);
      WriteText(out, promptMark);
    }
    chat.word.clear();
    chat.wordStart = 0;
  }
  if (key != blankKey && key != keyCode::backspace && key != keyCode::carriageReturn &&
      chat.word.size() < chatWordCapacity) {
    chat.word.push_back(static_cast<char>(key));
  }
  if (key == blankKey) {
    chat.wordStart = ConsoleWhereX();
    chat.word.clear();
  }
  if (ConsoleWhereX() > chatWrapColumn) WrapWord(out, chat.word, chat.wordStart);
  if (key != keyCode::escape) return true;

  SetColours(out, colour::lightGrey, colour::black);
  ClearRows(out, 1, chatBannerRow, chatLastRow);
  WritableSession().chatActive = false;
  return false;
}

void ChatLineBreak(OutputSink& out, bool wrap) {
  if (ConsoleWhereY() == chatLastRow) {
    ClearRows(out, 1, chatBannerRow, chatBannerRow + 2);
    MoveCursor(out, 1, chatBannerRow);
    WriteText(out, promptMark);
  } else if (wrap) {
    WriteLine(out, "");
  }
  if (ConsoleWhereY() == chatLowerHalfRow) {
    ClearRows(out, 1, chatLowerHalfRow, chatLastRow);
    MoveCursor(out, 1, chatLowerHalfRow);
  }
}

void ClearRows(OutputSink& out, int x, int first, int last) {
  const auto from = static_cast<std::uint8_t>(first);
  const auto to = static_cast<std::uint8_t>(last);
  for (int row = from; row <= to; ++row) {
    MoveCursor(out, static_cast<std::uint8_t>(x), row);
    ClearToEndOfLine(out);
  }
}

void EjectCaller(OutputSink& out) {
  WriteLine(out, "");
  WriteLine(out, "");
  SetColours(out, colour::white, colour::black);
  WriteText(out, "The SYSOP has terminated the game and is returning you to the BBS!");
  GiveTimeSlice();
  DoorPause(500);
  GiveTimeSlice();
}
