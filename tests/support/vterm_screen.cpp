#include "tests/support/vterm_screen.h"

#include <vterm.h>

#include <sstream>

#include "platform/cp437.h"

namespace {

int settermprop(VTermProp prop, VTermValue* val, void* user) {
  auto* screen = static_cast<CallerScreen*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) screen->cursorVisible_ = val->boolean;
  if (prop == VTERM_PROP_TITLE || prop == VTERM_PROP_ICONNAME) ++screen->titleChanges_;
  return 1;
}

// libvterm's answers to the bytes it reads, such as a cursor report.
void KeepAnswer(const char* bytes, size_t length, void* user) {
  static_cast<CallerScreen*>(user)->answers_.append(bytes, length);
}

VTermScreenCallbacks callbacks = [] {
  VTermScreenCallbacks c{};
  c.settermprop = settermprop;
  return c;
}();

}  // namespace

CallerScreen::CallerScreen(int rows, int columns) : columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  VTermState* state = vterm_obtain_state(vt_);
  vterm_state_set_bold_highbright(state, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_output_set_callback(vt_, KeepAnswer, this);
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

std::string CallerScreen::TakeAnswers() {
  std::string answers;
  answers.swap(answers_);
  return answers;
}

CallerCell CallerScreen::Cell(int x, int y) const {
  return VtermCellAt(screen_, x, y);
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
      const CallerCell local = ConsoleCellShown(x, y);
      const CallerCell remote = Cell(x, y);
      const bool blank = local.character == U' ';
      bool same = local.character == remote.character && local.back == remote.back;
      if (!blank) same = same && local.fore == remote.fore && local.blink == remote.blink;
      if (!same && count++ < 10) {
        differences << "\n  (" << x << "," << y << ") local U+" << std::hex
                    << static_cast<unsigned>(local.character) << std::dec << " fg " << local.fore
                    << " bg " << local.back << (local.blink ? " blink" : "") << " / caller U+"
                    << std::hex << static_cast<unsigned>(remote.character) << std::dec << " fg "
                    << remote.fore << " bg " << remote.back << (remote.blink ? " blink" : "");
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " cells differ:" << differences.str();
}
