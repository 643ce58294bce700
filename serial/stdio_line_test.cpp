#include "serial/stdio_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "serial/serial_port.h"
#include "serial/test_lines.h"

namespace {

// Standard input and output on a pty: the slave is the door's side, as a
// BBS hands it over cooked, with echo.
class StdioOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    IgnoreBrokenPipes();
    keepPortOnExit = false;
    ASSERT_GE(pty.master, 0);
    slave = open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios cooked{};
    ASSERT_EQ(tcgetattr(slave, &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &cooked), 0);
    ASSERT_EQ(tcgetattr(slave, &found), 0);
  }
  void TearDown() override {
    keepPortOnExit = false;
    close(slave);
  }
  termios Settings() const {
    termios settings{};
    EXPECT_EQ(tcgetattr(slave, &settings), 0);
    return settings;
  }

  TestPty pty;
  int slave = -1;
  termios found{};
};

TEST_F(StdioOnPty, RawWhileTheDoorRunsAndPutBackAtClose) {
  StdioLine line(slave, slave);
  EXPECT_EQ(line.Identity(), "Standard input and output (pty " + pty.slavePath + ")");
  ASSERT_TRUE(line.Open(1));
  const termios raw = Settings();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);

  // Bytes go both ways as they are: no echo, no LF to CR LF, no line editing.
  Send(line, "a\nb\r\n");
  line.WritePending();
  EXPECT_EQ(ReadBytes(pty.master, 5), "a\nb\r\n");
  ASSERT_TRUE(WriteBytes(pty.master, "x\r\x03"));
  EXPECT_EQ(Received(line, 3), "x\r\x03");
  EXPECT_EQ(ReadBytes(pty.master, 1, 50), "");  // nothing echoed
  EXPECT_TRUE(line.CarrierPresent());

  line.Close();
  const termios after = Settings();
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_oflag, found.c_oflag);
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(after.c_cflag, found.c_cflag);
}

TEST_F(StdioOnPty, KeepPortOnExitLeavesTheLineSettingsAlone) {
  keepPortOnExit = true;
  StdioLine line(slave, slave);
  ASSERT_TRUE(line.Open(1));
  EXPECT_EQ(Settings().c_lflag, found.c_lflag);
  EXPECT_EQ(Settings().c_oflag, found.c_oflag);
  // A cooked line still carries the door's output and the caller's lines.
  Send(line, "hi");
  line.FlushOutput();
  EXPECT_EQ(ReadBytes(pty.master, 2), "hi");
  ASSERT_TRUE(WriteBytes(pty.master, "q\r"));
  EXPECT_EQ(Received(line, 2), "q\n");  // the BBS's own ICRNL stays in force
}

TEST_F(StdioOnPty, EndOfFileKeyOnACookedLineIsEndOfInput) {
  keepPortOnExit = true;  // the line stays cooked, as the BBS set it
  StdioLine line(slave, slave);
  ASSERT_TRUE(line.Open(1));
  ASSERT_TRUE(WriteBytes(pty.master, "\x04"));
  pollfd waiting{line.InputFd(), POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 1000), 1);
  EXPECT_FALSE(line.ByteWaiting());  // the read found the end, no byte
  EXPECT_FALSE(line.CarrierPresent());
}

TEST_F(StdioOnPty, HangUpOfThePtyIsCarrierLoss) {
  StdioLine line(slave, slave);
  ASSERT_TRUE(line.Open(1));
  ASSERT_TRUE(line.CarrierPresent());
  pty.CloseMaster();
  EXPECT_FALSE(line.CarrierPresent());
  for (int i = 0; i < 100000; ++i) line.SendByte('z');  // dropped, never a wait
  line.FlushOutput();
}

TEST_F(StdioOnPty, SighupIsCarrierLoss) {
  StdioLine line(slave, slave);
  ASSERT_TRUE(line.Open(1));
  ResetProgramEnd();
  InstallSignalHandlers();
  ASSERT_TRUE(line.CarrierPresent());
  std::raise(SIGHUP);
  EXPECT_TRUE(HangupSignalled());
  EXPECT_FALSE(line.CarrierPresent());
  Send(line, "lost");
  line.FlushOutput();
  ResetProgramEnd();
  EXPECT_EQ(ReadBytes(pty.master, 4, 50), "");
}

// Standard input and output as a pipe pair, as some BBS packages hand it.
class StdioOnPipes : public ::testing::Test {
 protected:
  void SetUp() override { IgnoreBrokenPipes(); }
  TestPipe toDoor;
  TestPipe fromDoor;
};

TEST_F(StdioOnPipes, EndOfInputIsCarrierLossAfterTheBytesBeforeIt) {
  StdioLine line(toDoor.readEnd, fromDoor.writeEnd);
  EXPECT_EQ(line.Identity(), "Standard input and output (pipe)");
  ASSERT_TRUE(line.Open(1));
  Send(line, "menu");
  line.WritePending();
  EXPECT_EQ(ReadBytes(fromDoor.readEnd, 4), "menu");
  ASSERT_TRUE(WriteBytes(toDoor.writeEnd, "nq"));
  toDoor.CloseWrite();
  EXPECT_FALSE(line.CarrierPresent());
  EXPECT_EQ(Received(line, 2), "nq");  // what came before the end is still there
  EXPECT_FALSE(line.CarrierPresent());
}

// Enter sent as CR LF is one CR; the BBS's bytes come in reads of any size.
TEST_F(StdioOnPipes, AnLfStraightAfterACrIsPartOfThatEnter) {
  const struct {
    const char* what;
    std::vector<std::string> reads;  // each written, then read, before the next
    std::string expected;
  } cases[] = {
      {"CR LF in one read", {"n\r\nq"}, "n\rq"},
      {"CR LF split across two reads", {"a\r", "\nb"}, "a\rb"},
      {"a lone LF is a key", {"\n"}, "\n"},
      {"a lone CR", {"\r", "x"}, "\rx"},
      {"CR CR LF is two Enters", {"\r\r\n"}, "\r\r"},
      {"only the first LF after CR", {"\r\n\n"}, "\r\n"},
      {"LF CR is a key and an Enter", {"\n\r"}, "\n\r"},
      {"a key between CR and LF", {"\r", "z", "\n"}, "\rz\n"},
      {"CR NUL is left to the key reader", {std::string("\r\0", 2)}, std::string("\r\0", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestPipe toCaller;
    TestPipe fromCaller;
    StdioLine line(fromCaller.readEnd, toCaller.writeEnd);
    ASSERT_TRUE(line.Open(1));
    std::string got;
    for (const std::string& bytes : c.reads) {
      ASSERT_TRUE(WriteBytes(fromCaller.writeEnd, bytes));
      while (line.ByteWaiting()) got += static_cast<char>(line.ReceiveByte());
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(StdioOnPipes, TheCarrierTestLeavesInputForAWaitOnTheDescriptor) {
  StdioLine line(toDoor.readEnd, fromDoor.writeEnd);
  ASSERT_TRUE(line.Open(1));
  ASSERT_TRUE(WriteBytes(toDoor.writeEnd, "k"));
  EXPECT_TRUE(line.CarrierPresent());
  pollfd waiting{line.InputFd(), POLLIN, 0};
  EXPECT_EQ(poll(&waiting, 1, 0), 1);  // a key wait in poll still wakes for it
  EXPECT_EQ(Received(line, 1), "k");
}

// Dropping input throws away what was read and what the line holds, up to
// a bound per call: a flood that goes on is never read without end.
TEST_F(StdioOnPipes, DropInputTakesWhatIsWaitingUpToItsBound) {
  ASSERT_GE(fcntl(toDoor.writeEnd, F_SETPIPE_SZ, 1 << 20), 1 << 20);
  StdioLine line(toDoor.readEnd, fromDoor.writeEnd);
  ASSERT_TRUE(line.Open(1));
  const std::size_t flood = inputBufferCapacity + dropInputBound + 1000;
  ASSERT_TRUE(WriteBytes(toDoor.writeEnd, std::string(flood, 'f')));
  ASSERT_TRUE(line.ByteWaiting());  // a buffer's worth read into the line
  line.DropInput();
  std::size_t left = 0;
  while (line.ByteWaiting()) {
    line.ReceiveByte();
    ++left;
  }
  EXPECT_EQ(left, 1000u);
  EXPECT_TRUE(line.CarrierPresent());
}

// Standard output's reader gone is the caller gone, before anything is
// written (at the menu, where the door only waits for a key), and what is
// sent afterwards is dropped without a wait.
TEST_F(StdioOnPipes, AGoneReaderOfTheOutputIsCarrierLossAtOnce) {
  StdioLine line(toDoor.readEnd, fromDoor.writeEnd);
  ASSERT_TRUE(line.Open(1));
  EXPECT_TRUE(line.CarrierPresent());
  fromDoor.CloseRead();
  EXPECT_FALSE(line.CarrierPresent());
  Send(line, std::string(3 * 2048, 'x'));  // more than the queue: a wait would hang here
  line.FlushOutput();
  EXPECT_FALSE(line.CarrierPresent());
}

TEST_F(StdioOnPipes, TheDescriptorsGoBackToTheBbsWithTheFlagsItGaveThem) {
  // The door shares these descriptors' flags with the BBS: it holds them
  // non-blocking while the line is in use (so that a read or a write is one
  // system call) and puts back what it found when it lets the line go, by
  // Close or, for a line kept open at exit, by PutBackFlags.
  const int writeEndFlags = fcntl(fromDoor.writeEnd, F_GETFL);
  fcntl(fromDoor.writeEnd, F_SETFL, writeEndFlags | O_NONBLOCK);  // found non-blocking
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close ? "closed" : "flags put back");
    StdioLine line(toDoor.readEnd, fromDoor.writeEnd);
    ASSERT_TRUE(line.Open(1));
    EXPECT_NE(fcntl(toDoor.readEnd, F_GETFL) & O_NONBLOCK, 0);
    Send(line, "abc");
    line.WritePending();
    EXPECT_FALSE(line.ByteWaiting());  // an empty read does not wait
    EXPECT_TRUE(line.CarrierPresent());
    if (close) {
      line.Close();
    } else {
      line.PutBackFlags();
    }
    EXPECT_EQ(fcntl(toDoor.readEnd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fromDoor.writeEnd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_GE(fcntl(toDoor.readEnd, F_GETFD), 0);  // and left open
    EXPECT_GE(fcntl(fromDoor.writeEnd, F_GETFD), 0);
    // Still a line after its flags went back: nothing waits for ever.
    if (!close) {
      Send(line, "def");
      line.FlushOutput();
      EXPECT_FALSE(line.ByteWaiting());
    }
  }
  char out[16] = {};
  EXPECT_EQ(read(fromDoor.readEnd, out, sizeof out), 9);
}

TEST(StdioLine, IdentitySaysWhichLineItIs) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  EXPECT_EQ(StdioLine(pair[0], pair[0]).Identity(), "Standard input and output (socket)");
  TestPipe pipe;
  EXPECT_EQ(StdioLine(pipe.readEnd, pair[0]).Identity(),
            "Standard input and output (pipe in, socket out)");
  close(pair[0]);
  close(pair[1]);
}

TEST(StdioLine, OpenFailsWithoutItsDescriptors) {
  TestPipe pipe;
  const int closedFd = dup(pipe.readEnd);
  close(closedFd);
  StdioLine line(closedFd, pipe.writeEnd);
  EXPECT_FALSE(line.Open(1));
  EXPECT_FALSE(line.CarrierPresent());
}

}  // namespace
