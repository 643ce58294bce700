/*
 * Feeds bytes through the decoder and compares everything it yields, flattened into one string,
 * with an expected string. Decode drives one side's decoder burst by burst and Text flattens each
 * step's result; the table test runs each row on a new decoder, while the second test carries one
 * decoder through two cursor reports given up midway. The decoder state outlives each Decode call,
 * so a sequence may begin in one call and finish in the next.
 */
#include "door/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "door/terminal/key_codes.h"

namespace {

// What the decoder yields for the bytes of one side, each burst followed by a
// pause (nothing more waiting): keys as their codes, a sysop key as "F<n>",
// a cursor report as "@row,column".
std::string Text(const DecodedKeys& keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.count; ++i) {
    const Decoded& d = keys.keys[i];
    switch (d.kind) {
      case Decoded::Kind::key:
        text += static_cast<char>(d.code);
        break;
      case Decoded::Kind::sysopKey:
        // The code widens to int here, so 10 gives "F10" and not a raw character.
        text += "F" + std::to_string(d.code);
        break;
      case Decoded::Kind::cursorReport:
        text += "@" + std::to_string(d.row) + "," + std::to_string(d.column);
        break;
    }
  }
  return text;
}

std::string Decode(KeyDecoder& state, std::initializer_list<std::string> bursts, bool local) {
  std::string text;
  for (const std::string& burst : bursts) {
    for (const char c : burst) {
      const auto byte = static_cast<std::uint8_t>(c);
      text += Text(local ? DecodeLocalCode(state, byte) : DecodeCallerByte(state, byte));
    }
    // The pause is what makes burst boundaries matter: ESC and "[A" in separate bursts come out as
    // three keys, in one burst as an arrow. With a report wanted, the pause leaves the ESC held
    // for the next burst.
    text += Text(DecodePause(state));
  }
  return text;
}

// The zero is built by count because a plain "\0" literal would convert to an empty string and
// lose the prefix.
std::string Scan(int code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

// The list does not own its strings; they last as long as the table holding the row, so a copied
// Case must not outlive it.
struct Case {
  std::initializer_list<std::string> bursts;
  bool local;
  bool reportWanted;
  std::string yields;
  const char* probe;
};

TEST(KeyDecoderTest, DecodesEachSidesKeys) {
  const std::string up(1, keyCode::up), down(1, keyCode::down), right(1, keyCode::right),
      left(1, keyCode::left), esc(1, keyCode::escape);
  // A six-digit 123456 passes the limit of five, so its digits are swallowed up to the R and only
  // q remains.
  const Case cases[] = {
      {{"\x1b[A\x1b[B\x1b[C\x1b[D"}, false, false, up + down + right + left, "arrows in a burst"},
      {{"\x1b", "[", "A"}, false, false, esc + "[A", "ESC, then [A later: three keys"},
      {{"\x1b[", "A"}, false, false, up, "ESC [ waits for its final byte"},
      {{"\x1b[Zq"}, false, false, "q", "an unknown sequence yields nothing"},
      {{"\x1bx"}, false, false, esc + "x", "ESC then x at once"},
      {{"\x1b\x1b[A"}, false, false, esc + esc + "[A", "the byte after ESC is not decoded again"},
      {{"\x1b"}, false, false, esc, "a lone ESC"},
      {{std::string("a\0\x01\x0e"
                    "b",
                    5)},
       false,
       false,
       "ab",
       "0, Ctrl-A and Ctrl-N yield nothing"},
      {{"\x1b\x0e"}, false, false, esc, "Ctrl-N after ESC is Ctrl-A too"},
      {{"\x1b[1;5R"}, false, false, ";5R", "no report asked: as always"},
      {{"\x1b[12;40R"}, false, true, "@12,40", "a report asked for"},
      {{"a\x1b[", "3;7", "Rb\x1b[A"},
       false,
       true,
       "a@3,7b" + up,
       "a report split, keys kept in order"},
      {{"\x1b", "[2;2R"}, false, true, "@2,2", "a report's ESC alone in its read"},
      {{"\x1b[123456;1Rq\x1b[1;1234567R"}, false, true, "q", "a number too long is no report"},
      {{"\x1b[5;5Xq"}, false, true, "q", "another final byte yields nothing"},
      {{Scan(72) + Scan(80) + Scan(77) + Scan(75)},
       true,
       false,
       up + down + right + left,
       "local arrows"},
      {{Scan(59) + Scan(60) + Scan(68)}, true, false, "F1F2F10", "local function keys"},
      {{Scan(71) + "q"}, true, false, "q", "other extended keys yield nothing"},
      {{"\x1b" + Scan(72)}, true, false, esc + up, "local ESC, then an arrow"},
      {{"a\x1b\x01\x0e"}, true, false, "a" + esc, "local keys, ESC, Ctrl-A, Ctrl-N"},
      {{"\x1b[A"}, true, false, up, "local ESC [ A"},
      {{"\x1b[1;2R"}, true, true, ";2R", "no cursor report from the local keyboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    KeyDecoder state;
    state.cursorReportWanted = c.reportWanted;
    EXPECT_EQ(Decode(state, c.bursts, c.local), c.yields);
  }
}

TEST(KeyDecoderTest, StoppingAReportGivesUpAHeldEscAndWhatWasUnderWay) {
  KeyDecoder state;
  state.cursorReportWanted = true;
  EXPECT_EQ(Decode(state, {"\x1b"}, false), "");  // held for the report
  EXPECT_EQ(Text(StopCursorReport(state)), "\x1b");
  EXPECT_FALSE(state.cursorReportWanted);
  EXPECT_EQ(Decode(state, {"\x1b[1;2R"}, false), ";2R");  // as always again

  // The stop above cleared the flag, so it is set again. This time the report is cut off after
  // "1;", and the late "2Rx" must arrive as plain keys.
  state.cursorReportWanted = true;
  EXPECT_EQ(Decode(state, {"\x1b[1;"}, false), "");
  EXPECT_EQ(Text(StopCursorReport(state)), "");
  EXPECT_EQ(Decode(state, {"2Rx"}, false), "2Rx");
}

}  // namespace
