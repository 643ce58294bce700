#include "serial/telnet_input.h"

namespace {

constexpr std::uint8_t iac = 255;
constexpr std::uint8_t dont = 254;
constexpr std::uint8_t will = 251;
constexpr std::uint8_t sb = 250;
constexpr std::uint8_t se = 240;
constexpr std::uint8_t cr = 13;
constexpr std::uint8_t lf = 10;

}  // namespace

std::size_t StripTelnet(TelnetInput& state, const std::uint8_t* in, std::size_t size,
                        std::uint8_t* out) {
  using Step = TelnetInput::Step;
  std::size_t written = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = in[i];
    switch (state.step) {
      case Step::data:
        if (byte == iac) {
          state.step = Step::command;
        } else if (state.afterCr && (byte == lf || byte == 0)) {
          state.afterCr = false;  // the second half of the client's Enter
        } else {
          out[written++] = byte;
          state.afterCr = byte == cr;
        }
        break;
      case Step::command:
        if (byte == iac) {
          out[written++] = iac;  // an escaped 0xFF data byte
          state.afterCr = false;
          state.step = Step::data;
        } else if (byte >= will && byte <= dont) {
          state.step = Step::option;
        } else if (byte == sb) {
          state.step = Step::subnegotiation;
          state.subnegotiationSize = 0;
        } else {
          state.step = Step::data;  // a two-byte command (NOP, GA, AYT, ...)
        }
        break;
      case Step::option:
        state.step = Step::data;
        break;
      case Step::subnegotiation:
        // Every byte after IAC SB counts towards the bound; one that never
        // ends gives way to keys once the bound is reached.
        ++state.subnegotiationSize;
        if (byte == iac) {
          state.step = Step::subnegotiationCommand;
        } else if (state.subnegotiationSize >= longestSubnegotiation) {
          state.step = Step::data;
        }
        break;
      case Step::subnegotiationCommand:
        // IAC SE ends it; IAC IAC is an escaped 0xFF inside it.
        ++state.subnegotiationSize;
        if (byte == se || state.subnegotiationSize >= longestSubnegotiation) {
          state.step = Step::data;
        } else {
          state.step = Step::subnegotiation;
        }
        break;
    }
  }
  return written;
}
