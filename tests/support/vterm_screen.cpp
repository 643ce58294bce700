#include "tests/support/vterm_screen.h"

#include <vterm.h>

#include <sstream>

#include "platform/cp437.h"
#include "platform/local_console.h"

namespace {

int settermprop(VTermProp prop, VTermValue* val, void* user) {
  auto* screen = static_cast<CallerScreen*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) screen->cursorVisible_ = val->boolean;
  if (prop == VTERM_PROP_TITLE || prop == VTERM_PROP_ICONNAME) ++screen->titleChanges_;
  return 1;
}

VTermScreenCallbacks callbacks = [] {
  VTermScreenCallbacks c{};
  c.settermprop = settermprop;
  return c;
}();

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// ANSI colour numbers in PC order: ANSI has red at 1 and blue at 4, the PC
// the other way round (and cyan and brown likewise). The map is its own
// inverse.
int PcColour(int ansi) {
  static constexpr int pcColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return pcColours[ansi & 7] | (ansi & 8);
}

}  // namespace

CallerScreen::CallerScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  VTermState* state = vterm_obtain_state(vt_);
  vterm_state_set_bold_highbright(state, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

CallerScreen::~CallerScreen() {
  vterm_free(vt_);
}

void CallerScreen::Feed(std::string_view cp437Bytes) {
  std::string utf8;
  for (char c : cp437Bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      utf8 += Cp437ToUtf8(byte);
    } else {
      utf8 += c;
    }
  }
  FeedUtf8(utf8);
}

void CallerScreen::FeedUtf8(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

CallerCell CallerScreen::Cell(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
  CallerCell out;
  out.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
    out.fore = cell.attrs.bold ? 15 : 7;
  } else if (VTERM_COLOR_IS_INDEXED(&cell.fg)) {
    out.fore = PcColour(cell.fg.indexed.idx & 15);
    if (cell.attrs.bold && out.fore < 8) out.fore += 8;
  }
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
    out.back = 0;
  } else if (VTERM_COLOR_IS_INDEXED(&cell.bg)) {
    out.back = PcColour(cell.bg.indexed.idx & 7);
  }
  out.blink = cell.attrs.blink != 0;
  return out;
}

std::string CallerScreen::RowText(int y) const {
  std::string out;
  for (int x = 1; x <= columns_; ++x) out += Utf8(Cell(x, y).character);
  return out;
}

int CallerScreen::CursorX() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int CallerScreen::CursorY() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

::testing::AssertionResult CallerScreen::AgreesWithLocalConsole(int rows) const {
  std::ostringstream differences;
  int count = 0;
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= columns_; ++x) {
      const ConsoleCell local = ConsoleCellAt(x, y);
      const CallerCell remote = Cell(x, y);
      const char32_t localChar = Cp437ToUnicode(local.glyph);
      const int localFore = local.attribute & 0x0F;
      const int localBack = (local.attribute >> 4) & 0x07;
      const bool localBlink = (local.attribute & 0x80) != 0;
      const bool blank = localChar == U' ' || localChar == 0;
      const bool remoteBlank = remote.character == U' ';
      bool same = (blank && remoteBlank) || localChar == remote.character;
      same = same && localBack == remote.back;
      if (!blank) same = same && localFore == remote.fore && localBlink == remote.blink;
      if (!same && count++ < 10) {
        differences << "\n  (" << x << "," << y << ") local U+" << std::hex
                    << static_cast<unsigned>(localChar) << std::dec << " fg " << localFore << " bg "
                    << localBack << (localBlink ? " blink" : "") << " / caller U+" << std::hex
                    << static_cast<unsigned>(remote.character) << std::dec << " fg " << remote.fore
                    << " bg " << remote.back << (remote.blink ? " blink" : "");
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " cells differ:" << differences.str();
}
