// The one file that includes curses.h: its macros would otherwise alias
// names of the door's own code.
#include "platform/local_presenter.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>  // after every other header: it defines short macro names

namespace {

struct Presenter {
  SCREEN* screen = nullptr;
  FILE* output = nullptr;
  FILE* input = nullptr;
  bool active = false;
  bool hungUp = false;             // the terminal is gone: neither read nor polled again
  bool repaintDue = true;          // the whole model is drawn at the next repaint
  std::uint64_t shownChanges = 0;  // the model's change count when last drawn
  int bellsShown = 0;
  bool coloured = false;
  bool sixteenColours = false;
  std::array<short, 16 * 8> pairs{};  // curses pair by PC fore*8+back; 0: not made yet
  short nextPair = 1;
};

Presenter presenter;

// PC colour numbers 0..7 in curses' numbering (the PC has blue at 1 and red
// at 4, curses the other way round).
constexpr std::array<short, 8> cursesColours = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// The curses pair for a PC fore and background, made the first time it is
// used; pair 0 (the terminal's default) when the terminal has no more pairs.
short PairFor(int fore, int back) {
  if (!presenter.coloured) return 0;
  if (!presenter.sixteenColours) fore &= 7;
  short& pair = presenter.pairs[static_cast<std::size_t>(fore * 8 + back)];
  if (pair == 0 && presenter.nextPair < COLOR_PAIRS) {
    const short cursesFore =
        static_cast<short>(cursesColours[static_cast<std::size_t>(fore & 7)] + (fore & 8));
    const short cursesBack = cursesColours[static_cast<std::size_t>(back)];
    if (init_pair(presenter.nextPair, cursesFore, cursesBack) == OK) pair = presenter.nextPair++;
  }
  return pair;
}

void DrawCell(int x, int y, ConsoleCell cell) {
  const int fore = cell.attribute & 0x0F;
  const int back = (cell.attribute >> 4) & 0x07;
  attr_t attributes = A_NORMAL;
  if (cell.attribute & 0x80) attributes |= A_BLINK;
  if (presenter.coloured) {
    if (!presenter.sixteenColours && (fore & 8)) attributes |= A_BOLD;
  } else {
    if (fore & 8) attributes |= A_BOLD;
    if (back != 0) attributes |= A_REVERSE;
  }
  const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.glyph)), L'\0'};
  cchar_t drawn;
  setcchar(&drawn, glyph, attributes, PairFor(fore, back), nullptr);
  mvadd_wch(y - 1, x - 1, &drawn);
}

// The terminal in the sysop's locale, in UTF-8 where the locale is not, so
// that the PC's glyphs can be shown.
void ChooseLocale() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr && chosen != nullptr) {
    std::setlocale(LC_CTYPE, chosen);
  }
}

// Whether the terminal database describes a terminal type. Asked apart from
// newterm, which keeps memory for good when it fails.
bool KnownTerminal(const char* type) {
  int status = 0;
  if (setupterm(type, fileno(presenter.output), &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

// A screen on the terminal: as TERM names it, else as a plain xterm or
// vt100, which nearly every terminal can stand in for.
SCREEN* OpenScreen() {
  const char* term = std::getenv("TERM");
  for (const char* type : {term, "xterm", "vt100"}) {
    if (type == nullptr || *type == '\0' || !KnownTerminal(type)) continue;
    if (SCREEN* screen = newterm(type, presenter.output, presenter.input)) return screen;
  }
  return nullptr;
}

// A terminfo string capability, or nullptr when the terminal has none.
char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// A capability's bytes as they go to the terminal, its padding applied.
std::string* expanding = nullptr;
int AppendExpanded(int byte) {
  expanding->push_back(static_cast<char>(byte));
  return byte;
}
std::string Expanded(const char* capability) {
  std::string bytes;
  expanding = &bytes;
  tputs(capability, 1, AppendExpanded);
  expanding = nullptr;
  return bytes;
}

// Curses has switched the terminal to its alternate screen, which the
// terminal drops at the end, and the door's last screen with it. So the
// terminal goes back to its ordinary screen now, and the two capabilities
// are emptied so that curses neither enters nor leaves the alternate screen
// again: the last screen stays in view after the program ends.
void KeepOrdinaryScreen() {
  char* enter = Capability("smcup");
  char* leave = Capability("rmcup");
  if (enter == nullptr || leave == nullptr || *enter == '\0') return;
  refresh();  // curses' own output (the switch included) goes out first
  // Leaving the alternate screen puts the cursor back where the shell left
  // it, while curses holds it at the top left of a blank screen: the
  // ordinary screen is cleared and the cursor sent home to match.
  std::string back = Expanded(leave);
  if (const char* clearing = Capability("clear")) back += Expanded(clearing);
  const ssize_t written = write(fileno(presenter.output), back.data(), back.size());
  (void)written;  // at worst the terminal keeps showing the alternate screen
  *enter = '\0';
  *leave = '\0';
}

// A burst of BELs between two repaints rings each one, with a gap between
// them: a terminal folds bells that come close together into one (xterm
// within 200 ms), and a visual bell needs the gap to be seen twice. The
// gaps stay under a second, so a wait point is never held up long; BELs
// beyond that many ring as the last.
constexpr int bellGapMs = 250;
constexpr int bellsPerRepaint = 4;

void RingBells(int count) {
  if (count > bellsPerRepaint) count = bellsPerRepaint;
  for (int rung = 0; rung < count; ++rung) {
    // A signal in a gap (a hang-up, a termination) ends the ringing: the
    // door has its ending to see to.
    if (rung > 0 && poll(nullptr, 0, bellGapMs) != 0) return;
    beep();  // the bell, or the flash where the terminal has none; sent at once
  }
}

void SetUpColours() {
  presenter.coloured = has_colors() && start_color() == OK;
  presenter.sixteenColours = presenter.coloured && COLORS >= 16;
  presenter.pairs.fill(0);
  presenter.nextPair = 1;
}

void Forget() {
  if (presenter.output != nullptr) std::fclose(presenter.output);
  if (presenter.input != nullptr) std::fclose(presenter.input);
  presenter = Presenter{};
  LocalKeyboardAttached(false);
}

// Feeds one key read by curses to the local keyboard, as the PC's keyboard
// would give it.
void FeedKey(int status, wint_t key) {
  if (status == KEY_CODE_YES) {
    auto extended = [](std::uint8_t scan) {
      const char codes[2] = {static_cast<char>(extendedKeyCode), static_cast<char>(scan)};
      LocalKeyboardFeed(std::string_view(codes, 2));
    };
    if (key == KEY_UP) {
      extended(scanCode::up);
    } else if (key == KEY_DOWN) {
      extended(scanCode::down);
    } else if (key == KEY_LEFT) {
      extended(scanCode::left);
    } else if (key == KEY_RIGHT) {
      extended(scanCode::right);
    } else if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10))) {
      extended(static_cast<std::uint8_t>(scanCode::f1 + (key - KEY_F(1))));
    } else if (key == KEY_BACKSPACE) {
      LocalKeyboardFeed("\b");
    } else if (key == KEY_ENTER) {
      LocalKeyboardFeed("\r");
    } else if (key == KEY_RESIZE) {
      presenter.repaintDue = true;
    }
    return;  // other keys have no PC code the door knows
  }
  if (key < 0x80) {
    const char code = static_cast<char>(key);
    LocalKeyboardFeed(std::string_view(&code, 1));
    return;
  }
  // A character beyond ASCII is typed as the CP437 byte that shows it, if any.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(byte)) == static_cast<char32_t>(key)) {
      const char code = static_cast<char>(byte);
      LocalKeyboardFeed(std::string_view(&code, 1));
      return;
    }
  }
}

}  // namespace

bool PresenterOpen(int inFd, int outFd) {
  if (presenter.active) return true;
  if (isatty(inFd) != 1 || isatty(outFd) != 1) return false;
  ChooseLocale();
  const int outCopy = dup(outFd);
  const int inCopy = dup(inFd);
  presenter.output = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
  presenter.input = inCopy >= 0 ? fdopen(inCopy, "r") : nullptr;
  if (presenter.output == nullptr || presenter.input == nullptr) {
    if (presenter.output == nullptr && outCopy >= 0) close(outCopy);
    if (presenter.input == nullptr && inCopy >= 0) close(inCopy);
    Forget();
    return false;
  }
  // Curses takes SIGINT and SIGTERM for itself when they are left at their
  // defaults; the program's own handling (the shutdown) is kept instead.
  struct sigaction interrupt {};
  struct sigaction terminate {};
  sigaction(SIGINT, nullptr, &interrupt);
  sigaction(SIGTERM, nullptr, &terminate);
  presenter.screen = OpenScreen();
  sigaction(SIGINT, &interrupt, nullptr);
  sigaction(SIGTERM, &terminate, nullptr);
  if (presenter.screen == nullptr) {
    Forget();
    return false;
  }
  set_term(presenter.screen);
  KeepOrdinaryScreen();
  // The first repaint draws every cell of the terminal, so that nothing of
  // what was on it before (a shell's lines, wider than the door's screen)
  // stays in view.
  clearok(curscr, TRUE);
  cbreak();  // Ctrl-C stays an interrupt, which ends the door with its shutdown
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  SetUpColours();
  presenter.active = true;
  presenter.repaintDue = true;
  LocalKeyboardAttached(true);
  PresenterRepaint();
  return true;
}

bool PresenterActive() {
  return presenter.active;
}

void PresenterRepaint() {
  if (!presenter.active) return;
  const LocalConsole& console = localConsole;
  if (!presenter.repaintDue && console.changeCount == presenter.shownChanges &&
      console.bellsRung == presenter.bellsShown) {
    return;
  }
  // Did the terminal change size? Then what lay outside the model goes too.
  if (presenter.repaintDue) erase();
  const int shownRows = LINES < consoleRows ? LINES : consoleRows;
  const int shownColumns = COLS < consoleColumns ? COLS : consoleColumns;
  for (int y = 1; y <= shownRows; ++y) {
    for (int x = 1; x <= shownColumns; ++x) DrawCell(x, y, ConsoleCellAt(x, y));
  }
  if (console.cursorX <= shownColumns && console.cursorY <= shownRows) {
    move(console.cursorY - 1, console.cursorX - 1);
  }
  curs_set(console.cursorVisible ? 1 : 0);
  presenter.shownChanges = console.changeCount;
  presenter.repaintDue = false;
  refresh();
  // The bells ring with the text they came with already in view.
  const int newBells = console.bellsRung - presenter.bellsShown;
  presenter.bellsShown = console.bellsRung;
  RingBells(newBells);
}

void PresenterPollKeys() {
  if (!presenter.active || presenter.hungUp) return;
  wint_t key = 0;
  for (;;) {
    const int status = get_wch(&key);
    if (status == ERR) break;
    FeedKey(status, key);
  }
  // curses reads nothing from a terminal that hung up (its pty closed, the
  // sysop's window gone); the descriptor says so, and that counts as a
  // hang-up.
  pollfd input{fileno(presenter.input), POLLIN, 0};
  if (poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    presenter.hungUp = true;
    NoteHangup();
  }
}

int PresenterInputFd() {
  if (!presenter.active || presenter.hungUp || presenter.input == nullptr) return -1;
  return fileno(presenter.input);
}

void PresenterClose() {
  if (!presenter.active) return;
  PresenterRepaint();
  endwin();
  // The shell's prompt comes on the line below the door's last row.
  std::fputs("\r\n", presenter.output);
  std::fflush(presenter.output);
  delscreen(presenter.screen);
  Forget();
}
