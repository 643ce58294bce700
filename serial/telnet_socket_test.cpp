#include "serial/telnet_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "serial/serial_port.h"
#include "serial/test_lines.h"

namespace {

using namespace std::string_literals;

// The behaviour of the line, the same on a socket pair and on a real TCP
// connection: the parameter says which.
class TelnetLine : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    IgnoreBrokenPipes();
    if (GetParam()) {
      TestListener listener(AF_INET);
      ASSERT_GE(listener.listenFd, 0);
      door = ConnectTo("127.0.0.1:" + std::to_string(listener.port));
      caller = listener.Accept();
    } else {
      int pair[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
      door = pair[0];
      caller = pair[1];
    }
    ASSERT_GE(door, 0);
    ASSERT_GE(caller, 0);
  }
  void TearDown() override {
    if (caller >= 0) close(caller);
  }
  void CloseCaller() {
    close(caller);
    caller = -1;
  }
  int door = -1;  // the line owns it once open
  int caller = -1;
};

TEST_P(TelnetLine, DoublesIacOnOutput) {
  TelnetSocket line(door);
  ASSERT_TRUE(line.Open(1));
  Send(line,
       "a\xff"
       "b\xff\xff"s);
  line.WritePending();
  EXPECT_EQ(ReadBytes(caller, 8),
            "a\xff\xff"
            "b\xff\xff\xff\xff"s);
}

// Dropped input (a flood) still passes through the command reader: a
// command cut by the drop does not turn its last bytes into keys.
TEST_P(TelnetLine, DroppedInputKeepsTheCommandState) {
  TelnetSocket line(door);
  ASSERT_TRUE(line.Open(1));
  ASSERT_TRUE(WriteBytes(caller, "a"));
  ASSERT_EQ(Received(line, 1), "a");
  ASSERT_TRUE(WriteBytes(caller, "flood\xff"s));  // waiting in the kernel, up to an IAC
  line.DropInput();
  EXPECT_FALSE(line.ByteWaiting());
  ASSERT_TRUE(WriteBytes(caller, "\xfd\x01k"s));  // DO ECHO, then a key
  EXPECT_EQ(Received(line, 1), "k");
}

TEST_P(TelnetLine, StripsCommandsSplitAcrossReadsAndAnswersNone) {
  TelnetSocket line(door);
  ASSERT_TRUE(line.Open(1));
  // Negotiation as a client opens with it, then keys, arriving in pieces
  // that cut through the commands; the door reads between the pieces.
  const std::vector<std::string> pieces = {
      "\xff\xfb"s,                      // IAC WILL ...
      "\x18\xff\xfd\x01\xff\xfa\x18"s,  // ... TTYPE; DO ECHO; SB TTYPE ...
      "\x00"
      "ANSI\xff"s,  // ... IS ANSI IAC ...
      "\xf0"
      "n\r"s,     // ... SE; n, CR ...
      "\0\xff"s,  // ... NUL; IAC ...
      "\xff"
      "q\r\n"s,  // ... IAC (0xFF data); q CR LF
  };
  std::string in;
  for (const std::string& piece : pieces) {
    ASSERT_TRUE(WriteBytes(caller, piece));
    pollfd waiting{line.InputFd(), POLLIN, 0};
    poll(&waiting, 1, 1000);
    while (line.ByteWaiting()) in += static_cast<char>(line.ReceiveByte());
  }
  in += Received(line, 5 - in.size());
  EXPECT_EQ(in,
            "n\r\xff"
            "q\r"s);
  // Nothing was sent back: the mode the BBS set stays.
  line.FlushOutput();
  EXPECT_EQ(ReadBytes(caller, 1, 50), "");
  EXPECT_TRUE(line.CarrierPresent());
}

TEST_P(TelnetLine, PeerClosingIsCarrierLoss) {
  TelnetSocket line(door);
  ASSERT_TRUE(line.Open(1));
  ASSERT_TRUE(line.CarrierPresent());
  CloseCaller();
  EXPECT_FALSE(line.CarrierPresent());
  for (int i = 0; i < 100000; ++i) line.SendByte('z');  // dropped, never a wait
  line.FlushOutput();
  EXPECT_FALSE(line.CarrierPresent());
}

INSTANTIATE_TEST_SUITE_P(SocketPairAndTcp, TelnetLine, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Tcp" : "SocketPair";
                         });

TEST(TelnetSocket, ResetByThePeerIsCarrierLoss) {
  IgnoreBrokenPipes();
  TestListener listener(AF_INET);
  ASSERT_GE(listener.listenFd, 0);
  TelnetSocket line("127.0.0.1:" + std::to_string(listener.port));
  ASSERT_TRUE(line.Open(1));
  const int caller = listener.Accept();
  ASSERT_GE(caller, 0);
  linger abort{1, 0};  // close with a reset
  setsockopt(caller, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close(caller);
  pollfd waiting{line.InputFd(), POLLIN, 0};
  poll(&waiting, 1, 1000);
  EXPECT_FALSE(line.CarrierPresent());
}

// Connect-back: the door makes the connection itself.
struct ConnectCase {
  const char* what;
  int family;
  std::string host;  // the text before ":PORT"
  std::string identity;
};

class ConnectBackTo : public ::testing::TestWithParam<ConnectCase> {
 protected:
  void SetUp() override { IgnoreBrokenPipes(); }
  void TearDown() override { SelectBackEnd(nullptr); }
};

TEST_P(ConnectBackTo, ConnectsAndCarriesTelnetBothWays) {
  const ConnectCase& c = GetParam();
  TestListener listener(c.family);
  if (listener.listenFd < 0) GTEST_SKIP() << "no loopback address of this family here";
  const std::string target = c.host + ":" + std::to_string(listener.port);
  SelectConnectBack(target);
  EXPECT_EQ(LineIdentity(), "Telnet connection to " + target);
  OpenPort(1);
  ASSERT_TRUE(portOpenOk);
  const int caller = listener.Accept();
  ASSERT_GE(caller, 0);
  EXPECT_EQ(LineIdentity().rfind(c.identity, 0), 0u) << LineIdentity();
  SendByte('G');
  SendByte(0xFF);
  FlushOutput();
  EXPECT_EQ(ReadBytes(caller, 3), "G\xff\xff"s);
  ASSERT_TRUE(WriteBytes(caller, "k\r\n"));
  EXPECT_EQ(Received(*ActiveLine(), 2), "k\r");
  EXPECT_TRUE(CarrierPresent());
  ClosePort();
  EXPECT_EQ(ReadBytes(caller, 1, 200), "");  // closed: end of stream
  close(caller);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ConnectBackTo,
    ::testing::Values(ConnectCase{"Ipv4", AF_INET, "127.0.0.1", "Telnet socket 127.0.0.1:"},
                      ConnectCase{"Ipv6", AF_INET6, "[::1]", "Telnet socket [::1]:"},
                      // localhost may name ::1 first: the door goes on to 127.0.0.1
                      ConnectCase{"HostName", AF_INET, "localhost", "Telnet socket 127.0.0.1:"}),
    [](const ::testing::TestParamInfo<ConnectCase>& info) { return info.param.what; });

TEST(ConnectBack, OpenFailsWhenTheConnectionCannotBeMade) {
  int freePort = 0;
  {
    TestListener listener(AF_INET);  // a port that was free a moment ago, now closed
    ASSERT_GE(listener.listenFd, 0);
    freePort = listener.port;
  }
  const std::vector<std::string> targets = {
      "127.0.0.1:" + std::to_string(freePort),  // refused
      "127.0.0.1",                              // no port
      ":2323",                                  // no host
      "127.0.0.1:notaport",
  };
  for (const std::string& target : targets) {
    SelectConnectBack(target);
    portOpenOk = true;
    OpenPort(1);
    EXPECT_FALSE(portOpenOk) << target;
    EXPECT_FALSE(CarrierPresent()) << target;
  }
  SelectBackEnd(nullptr);
}

TEST(IsConnectedSocket, OnlyAnOpenConnectedSocketCounts) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  EXPECT_TRUE(IsConnectedSocket(pair[0]));
  TestListener listener(AF_INET);
  ASSERT_GE(listener.listenFd, 0);
  EXPECT_FALSE(IsConnectedSocket(listener.listenFd));  // listening, no peer
  const int unconnected = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_FALSE(IsConnectedSocket(unconnected));
  TestPipe pipe;
  EXPECT_FALSE(IsConnectedSocket(pipe.readEnd));
  EXPECT_FALSE(IsConnectedSocket(-1));
  close(unconnected);
  EXPECT_FALSE(IsConnectedSocket(unconnected));  // closed
  close(pair[0]);
  close(pair[1]);
}

TEST(TelnetSocket, OpenFailsOnADescriptorThatIsNotAConnectedSocket) {
  TestPipe pipe;
  TelnetSocket line(pipe.readEnd);
  EXPECT_FALSE(line.Open(1));
  EXPECT_EQ(line.InputFd(), -1);
  EXPECT_FALSE(line.CarrierPresent());
}

TEST(SplitHostAndPort, TakesTheLastColonAndBrackets) {
  struct Case {
    std::string text;
    bool ok;
    std::string host;
    std::string port;
  };
  const std::vector<Case> cases = {
      {"bbs.example.org:23", true, "bbs.example.org", "23"},
      {"[::1]:2323", true, "::1", "2323"},
      {"[fe80::1%eth0]:23", true, "fe80::1%eth0", "23"},
      {"127.0.0.1:2323", true, "127.0.0.1", "2323"},
      {"localhost", false, "", ""},
      {"localhost:", false, "", ""},
      {"[]:23", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string host;
    std::string port;
    EXPECT_EQ(SplitHostAndPort(c.text, host, port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

}  // namespace
