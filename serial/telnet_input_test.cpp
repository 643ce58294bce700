#include "serial/telnet_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Strip(TelnetInput& state, const std::string& in) {
  std::vector<std::uint8_t> out(in.size() + 1);
  const std::size_t n =
      StripTelnet(state, reinterpret_cast<const std::uint8_t*>(in.data()), in.size(), out.data());
  return std::string(reinterpret_cast<const char*>(out.data()), n);
}

struct TelnetCase {
  const char* what;
  std::string in;
  std::string out;
};

const std::vector<TelnetCase> telnetCases = {
    {"plain text passes", "hello"s, "hello"s},
    {"two-byte command (NOP) is dropped",
     "a\xff\xf1"s
     "b",
     "ab"s},
    {"WILL ECHO is dropped with its option",
     "a\xff\xfb\x01"s
     "b",
     "ab"s},
    {"WONT, DO, DONT each with an option",
     "\xff\xfc\x03"s
     "1\xff\xfd\x18"
     "2\xff\xfe\x1f"
     "3",
     "123"s},
    {"subnegotiation dropped up to IAC SE",
     "x\xff\xfa\x18\x00"s
     "VT100\xff\xf0"
     "y",
     "xy"s},
    {"IAC IAC inside a subnegotiation does not end it",
     "\xff\xfa\x1f\xff\xff\x00\x50\xff\xf0"s
     "z",
     "z"s},
    {"IAC IAC gives one 0xFF",
     "a\xff\xff"s
     "b",
     "a\xff"s
     "b"},
    {"CR LF becomes CR", "yes\r\nno"s, "yes\rno"s},
    {"CR NUL becomes CR", "yes\r\0no"s, "yes\rno"s},
    {"lone CR stays", "\rq"s, "\rq"s},
    {"LF without CR stays", "a\nb"s, "a\nb"s},
    {"CR CR LF gives two CRs", "\r\r\n"s, "\r\r"s},
    {"NUL not after CR stays", "a\0b"s, "a\0b"s},
    {"CR, a command, then LF: the LF is still dropped",
     "\r\xff\xf1\n"s
     "x",
     "\rx"s},
    {"an option byte that is IAC is still the option",
     "\xff\xfd\xff"s
     "k",
     "k"s},
    {"the arrow keys pass", "\x1b[D\x1b[A"s, "\x1b[D\x1b[A"s},
    {"a subnegotiation that never ends: the keys after its bound act",
     "\xff\xfa"s + std::string(longestSubnegotiation, '\x18') + "n\x1b[C", "n\x1b[C"s},
    {"the bound counts IAC IAC inside the subnegotiation",
     "\xff\xfa"s + std::string(longestSubnegotiation - 2, '\x01') + "\xff\xff" + "q", "q"s},
    {"a subnegotiation just inside the bound is dropped whole",
     "\xff\xfa"s + std::string(longestSubnegotiation - 1, 'x') + "\xff\xf0" + "k", "k"s},
};

TEST(StripTelnet, TakesOutCommandsAndMakesEnterALoneCr) {
  for (const TelnetCase& c : telnetCases) {
    TelnetInput state;
    EXPECT_EQ(Strip(state, c.in), c.out) << c.what;
  }
}

TEST(StripTelnet, GivesTheSameDataWhereverTheInputIsSplit) {
  for (const TelnetCase& c : telnetCases) {
    for (std::size_t cut = 0; cut <= c.in.size(); ++cut) {
      TelnetInput state;
      std::string got = Strip(state, c.in.substr(0, cut));
      got += Strip(state, c.in.substr(cut));
      EXPECT_EQ(got, c.out) << c.what << ", split at " << cut;
    }
    // And one byte per read.
    TelnetInput state;
    std::string got;
    for (char byte : c.in) got += Strip(state, std::string(1, byte));
    EXPECT_EQ(got, c.out) << c.what << ", byte by byte";
  }
}

}  // namespace
