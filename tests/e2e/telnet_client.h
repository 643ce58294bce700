// A loopback telnet client, as a caller's terminal program is one: connects
// to 127.0.0.1:port, answers the BBS's option offers minimally (agrees to
// ECHO and SUPPRESS-GO-AHEAD, refuses the rest), takes telnet commands out of
// what it reads, doubles 0xFF in what it sends, and sends Enter as CR NUL or
// CR LF like real clients.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/caller_end.h"

enum class EnterStyle { crNul, crLf, cr };

class TelnetClient : public CallerEnd {
 public:
  // Connects, retrying until timeoutMs have passed (the server may still be
  // starting); Connected() says whether it worked.
  TelnetClient(int port, int rows = 25, bool utf8 = false, int timeoutMs = 5000);
  // Speaks telnet on a socket that is already connected (takes ownership).
  struct OnSocket {
    int fd;
  };
  TelnetClient(OnSocket socket, int rows = 25, bool utf8 = false);

  bool Connected() const { return Fd() >= 0; }
  void SetEnter(EnterStyle style) { enter_ = style; }
  // Data bytes, with 0xFF doubled as telnet wants.
  void Send(std::string_view bytes) override;
  void Enter() override;
  // The option commands received so far, as (command, option) pairs.
  const std::vector<std::pair<int, int>>& Negotiation() const { return negotiation_; }

 protected:
  std::string Decode(std::string_view raw) override;

 private:
  void Answer(int command, int option);
  enum class State { data, iac, option, sub, subIac } state_ = State::data;
  int command_ = 0;
  EnterStyle enter_ = EnterStyle::crNul;
  std::vector<std::pair<int, int>> negotiation_;
};

namespace telnet {
inline constexpr int iac = 255, dont = 254, do_ = 253, wont = 252, will = 251, sb = 250, se = 240;
inline constexpr int echo = 1, sga = 3;
}  // namespace telnet
