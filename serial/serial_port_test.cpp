#include "serial/serial_port.h"

#include <gtest/gtest.h>

#include <string>

#include "serial/loopback_line.h"
#include "serial/test_lines.h"

namespace {

class SerialPortOverLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    keepPortOnExit = false;
    SelectBackEnd(&line);
  }
  void TearDown() override {
    keepPortOnExit = false;
    SelectBackEnd(nullptr);
  }
  LoopbackLine line;
};

TEST_F(SerialPortOverLoopback, BytesGoToTheLineAsTheyAre) {
  SendByte(0xC9);
  SendByte(0xFF);
  EXPECT_EQ(line.TakeSent(), "\xC9\xFF");
}

TEST_F(SerialPortOverLoopback, SetLineSpeedIsSkippedWhenTheLineIsTheBbss) {
  SetLineSpeed(38400);
  EXPECT_EQ(line.speed, 38400);
  keepPortOnExit = true;
  SetLineSpeed(2400);
  EXPECT_EQ(line.speed, 38400);
}

TEST(BackEndSelection, EachSelectMakesItsBackEndTheActiveLine) {
  // The serial device, COMn by its configured path: a pty here.
  TestPty pty;
  ASSERT_FALSE(pty.slavePath.empty());
  SelectInternalUart(pty.slavePath);
  ASSERT_NE(ActiveLine(), nullptr);
  EXPECT_EQ(LineIdentity(), "Serial device");
  OpenPort(5);
  EXPECT_TRUE(portOpenOk);
  EXPECT_EQ(LineIdentity(), "Serial device " + pty.slavePath);
  EXPECT_EQ(LineInputFd(), ActiveLine()->InputFd());
  EXPECT_GE(LineInputFd(), 0);
  SendByte('A');
  WritePendingOutput();
  EXPECT_EQ(ReadBytes(pty.master, 1), "A");
  ClosePort();
  EXPECT_EQ(LineInputFd(), -1);

  SelectInternalUart("/nonexistent/device");
  OpenPort(6);
  EXPECT_FALSE(portOpenOk);

  EXPECT_EQ(SelectDigiBoard(pty.slavePath), "DigiBoard serial device, own rate");
  // Standard input and output is only selected here, never opened: it is
  // the terminal running the tests.
  const std::string stdio = SelectFossil();
  EXPECT_EQ(stdio.rfind("Standard input and output (", 0), 0u) << stdio;
  EXPECT_EQ(LineIdentity(), stdio);
  SelectBackEnd(nullptr);
  EXPECT_EQ(ActiveLine(), nullptr);
}

}  // namespace
