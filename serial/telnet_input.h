// Telnet input: the bytes a telnet client sends, with its commands taken
// out. IAC + command, IAC + WILL/WONT/DO/DONT + option and IAC SB ... IAC SE
// are dropped (none is answered: the BBS set the mode and the door keeps
// it), IAC IAC gives one 0xFF, and CR LF and CR NUL become a lone CR, the
// Enter key the door reads. A little state machine, so that a command split
// across reads anywhere is still taken out. A subnegotiation is bounded: one
// that runs past longestSubnegotiation bytes without its IAC SE (a broken
// client) is dropped, and the bytes after it are keys again.
#pragma once

#include <cstddef>
#include <cstdint>

// Far longer than any option's subnegotiation a client sends (window size,
// terminal type, environment).
constexpr int longestSubnegotiation = 256;

struct TelnetInput {
  enum class Step { data, command, option, subnegotiation, subnegotiationCommand };
  Step step = Step::data;
  bool afterCr = false;        // the last data byte was CR: a following LF or NUL is dropped
  int subnegotiationSize = 0;  // bytes of the subnegotiation under way
};

// Takes size received bytes and writes the caller's data among them to out
// (which holds at least size bytes). Returns the number written.
std::size_t StripTelnet(TelnetInput& state, const std::uint8_t* in, std::size_t size,
                        std::uint8_t* out);
