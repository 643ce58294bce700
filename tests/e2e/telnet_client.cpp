#include "tests/e2e/telnet_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/e2e/child_process.h"

namespace {

int ConnectLoopback(int port, int timeoutMs) {
  const long long deadline = MonotonicMs() + timeoutMs;
  do {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (MonotonicMs() < deadline);
  return -1;
}

}  // namespace

TelnetClient::TelnetClient(int port, int rows, bool utf8, int timeoutMs)
    : CallerEnd(ConnectLoopback(port, timeoutMs), rows, utf8) {}

TelnetClient::TelnetClient(OnSocket socket, int rows, bool utf8)
    : CallerEnd(socket.fd, rows, utf8) {}

void TelnetClient::Send(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    out += c;
    if (static_cast<unsigned char>(c) == telnet::iac) out += c;
  }
  WriteAll(out);
}

void TelnetClient::Enter() {
  switch (enter_) {
    case EnterStyle::crNul:
      WriteAll(std::string("\r\0", 2));
      break;
    case EnterStyle::crLf:
      WriteAll("\r\n");
      break;
    case EnterStyle::cr:
      WriteAll("\r");
      break;
  }
}

void TelnetClient::Answer(int command, int option) {
  negotiation_.emplace_back(command, option);
  const bool wanted = option == telnet::echo || option == telnet::sga;
  int reply = 0;
  if (command == telnet::will) reply = wanted ? telnet::do_ : telnet::dont;
  if (command == telnet::do_) reply = option == telnet::sga ? telnet::will : telnet::wont;
  if (reply == 0) return;  // WONT and DONT need no answer from a client that never offered
  const char bytes[3] = {static_cast<char>(telnet::iac), static_cast<char>(reply),
                         static_cast<char>(option)};
  WriteAll(std::string_view(bytes, 3));
}

std::string TelnetClient::Decode(std::string_view raw) {
  std::string data;
  for (char c : raw) {
    const int byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::data:
        if (byte == telnet::iac) {
          state_ = State::iac;
        } else {
          data += c;
        }
        break;
      case State::iac:
        if (byte == telnet::iac) {
          data += c;
          state_ = State::data;
        } else if (byte >= telnet::will) {
          command_ = byte;
          state_ = State::option;
        } else if (byte == telnet::sb) {
          state_ = State::sub;
        } else {
          state_ = State::data;  // a two-byte command (NOP, GA, ...)
        }
        break;
      case State::option:
        Answer(command_, byte);
        state_ = State::data;
        break;
      case State::sub:
        if (byte == telnet::iac) state_ = State::subIac;
        break;
      case State::subIac:
        state_ = byte == telnet::se ? State::data : State::sub;
        break;
    }
  }
  return data;
}
