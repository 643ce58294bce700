#include "door/terminal/status_row.h"

#include "door/record/door_session.h"
#include "door/terminal/local_cursor.h"
#include "door/terminal/output.h"
#include "platform/local_console.h"

StatusRowSave EnterStatusRow() {
  const DoorSession& s = Session();
  StatusRowSave saved{ConsoleWhereX(), ConsoleWhereY(), s.currentFore, s.currentBack};
  HideLocalCursor();
  ConsoleSetWindow(1, 1, consoleColumns, s.screenRows);
  SetLocalForeground(s.configuration.statusFore);
  SetLocalBackground(s.configuration.statusBack);
  return saved;
}

void LeaveStatusRow(const StatusRowSave& saved) {
  SetLocalForeground(saved.fore);
  SetLocalBackground(saved.back);
  ConsoleSetWindow(1, 1, consoleColumns, Session().screenRows - 1);
  ConsoleGotoXY(saved.cursorX, saved.cursorY);
}

void WriteStatusText(std::string_view text) {
  const int room = consoleColumns - ConsoleWhereX();
  if (room <= 0) return;
  ConsoleWrite(text.substr(0, static_cast<std::size_t>(room)));
}
