#include "serial/serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "serial/serial_port.h"
#include "serial/test_lines.h"

namespace {

// The device under test is a pty slave, configured as COMn's path; the master
// is the modem's side.
class SerialDeviceOnPty : public ::testing::Test {
 protected:
  static constexpr int port = 3;
  void SetUp() override {
    IgnoreBrokenPipes();
    ASSERT_GE(pty.master, 0);
    ASSERT_FALSE(pty.slavePath.empty());
    configuredPaths[port - 1] = pty.slavePath;
    // A second look at the slave, to read its settings from outside.
    observer = open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(observer, 0);
  }
  void TearDown() override { close(observer); }
  termios Settings() const {
    termios settings{};
    EXPECT_EQ(tcgetattr(observer, &settings), 0);
    return settings;
  }

  speed_t OutputRate() const {
    const termios settings = Settings();
    return cfgetospeed(&settings);
  }
  speed_t InputRate() const {
    const termios settings = Settings();
    return cfgetispeed(&settings);
  }

  // The device COMn opens, as the door finds it from the configuration.
  std::string Device() const { return ComDevicePath(port, configuredPaths); }

  TestPty pty;
  std::array<std::string, 4> configuredPaths;
  int observer = -1;
};

TEST_F(SerialDeviceOnPty, CarriesBytesBothWaysUnchanged) {
  SerialDevice line(Device(), false);
  ASSERT_TRUE(line.Open(port));
  EXPECT_EQ(line.Identity(), "Serial device " + pty.slavePath);
  EXPECT_TRUE(line.CarrierPresent());

  const std::string out = std::string("hello\r\n\xff\x00\x1b[2J", 12);
  for (char c : out) line.SendByte(static_cast<std::uint8_t>(c));
  line.WritePending();
  EXPECT_EQ(ReadBytes(pty.master, out.size()), out);

  ASSERT_TRUE(WriteBytes(pty.master, "ab\r\x03\xfe"));
  std::string in;
  for (int pass = 0; pass < 100 && in.size() < 5; ++pass) {
    if (line.ByteWaiting()) {
      in += static_cast<char>(line.ReceiveByte());
    } else {
      ReadBytes(pty.master, 1, 5);  // a short pause while the bytes pass the line discipline
    }
  }
  EXPECT_EQ(in, "ab\r\x03\xfe");  // no CR translation, ^C is a byte like any other
  EXPECT_FALSE(line.ByteWaiting());
  EXPECT_EQ(line.ReceiveByte(), 0);
  EXPECT_TRUE(line.CarrierPresent());
}

TEST_F(SerialDeviceOnPty, RawWhileOpenAndPutBackAtClose) {
  termios found = Settings();
  found.c_lflag |= ICANON | ECHO | ISIG;
  found.c_oflag |= OPOST | ONLCR;
  ASSERT_EQ(tcsetattr(observer, TCSANOW, &found), 0);
  found = Settings();

  SerialDevice line(Device(), false);
  ASSERT_TRUE(line.Open(port));
  const termios raw = Settings();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & (PARENB | CSTOPB | CLOCAL), 0u);
  EXPECT_NE(raw.c_cflag & CREAD, 0u);
  EXPECT_NE(raw.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 0);
  EXPECT_EQ(raw.c_cc[VTIME], 0);

  line.Close();
  const termios after = Settings();
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(after.c_oflag, found.c_oflag);
  EXPECT_EQ(after.c_cflag, found.c_cflag);
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(line.InputFd(), -1);
  EXPECT_FALSE(line.CarrierPresent());
}

TEST_F(SerialDeviceOnPty, CarrierLostWhenTheFarEndHangsUp) {
  SerialDevice line(Device(), false);
  ASSERT_TRUE(line.Open(port));
  ASSERT_TRUE(line.CarrierPresent());
  close(observer);
  observer = open("/dev/null", O_RDONLY);  // keeps TearDown simple
  pty.CloseMaster();
  EXPECT_FALSE(line.CarrierPresent());
  // A line without carrier takes output without waiting and drops it.
  for (int i = 0; i < 10000; ++i) line.SendByte('x');
  line.FlushOutput();
  EXPECT_FALSE(line.CarrierPresent());
}

TEST_F(SerialDeviceOnPty, SetSpeedSetsTheNearestRateUnlessTheDeviceKeepsItsOwn) {
  SerialDevice uart(Device(), false);
  ASSERT_TRUE(uart.Open(port));
  uart.SetSpeed(19200);
  EXPECT_EQ(OutputRate(), static_cast<speed_t>(B19200));
  uart.SetSpeed(0);  // 0 leaves the rate alone
  EXPECT_EQ(OutputRate(), static_cast<speed_t>(B19200));
  uart.SetSpeed(115200);
  EXPECT_EQ(InputRate(), static_cast<speed_t>(B115200));
  uart.Close();

  termios own = Settings();
  cfsetospeed(&own, B2400);
  cfsetispeed(&own, B2400);
  ASSERT_EQ(tcsetattr(observer, TCSANOW, &own), 0);
  SerialDevice digi(Device(), true);
  ASSERT_TRUE(digi.Open(port));
  EXPECT_EQ(digi.Identity(), "DigiBoard serial device " + pty.slavePath + ", own rate");
  digi.SetSpeed(38400);
  EXPECT_EQ(OutputRate(), static_cast<speed_t>(B2400));
}

TEST(NearestLineRate, MapsBitsPerSecondToTheNearestTermiosRate) {
  struct Case {
    std::int32_t bitsPerSecond;
    speed_t rate;
  };
  const std::vector<Case> cases = {
      {0, B0},      // leave the rate alone
      {-9600, B0},  // nonsense leaves it alone too
      {1, B300},    // below the slowest rate
      {300, B300},  // exact rates map to themselves
      {2400, B2400},
      {9600, B9600},
      {38400, B38400},
      {57600, B57600},
      {115200, B115200},
      {230400, B230400},
      {14400, B19200},  // halfway between 9600 and 19200: the faster
      {28800, B38400},  // halfway between 19200 and 38400: the faster
      {33600, B38400},
      {21600, B19200},
      {76800, B57600},     // nearer 57600 than 115200
      {1000000, B230400},  // above the fastest rate
      {2147483647, B230400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestLineRate(c.bitsPerSecond), c.rate) << c.bitsPerSecond << " bits per second";
  }
}

TEST(ComDevicePath, IsTtySOfThePortLessOneUnlessConfigured) {
  const std::array<std::string, 4> none;
  EXPECT_EQ(ComDevicePath(1, none), "/dev/ttyS0");
  EXPECT_EQ(ComDevicePath(2, none), "/dev/ttyS1");
  EXPECT_EQ(ComDevicePath(4, none), "/dev/ttyS3");
  EXPECT_EQ(ComDevicePath(0, none), "");
  const std::array<std::string, 4> second{"", "/dev/ttyUSB0", "", ""};
  EXPECT_EQ(ComDevicePath(2, second), "/dev/ttyUSB0");
  EXPECT_EQ(ComDevicePath(1, second), "/dev/ttyS0");
  EXPECT_EQ(ComDevicePath(12, second), "/dev/ttyS11");  // past COM4: never configured
}

TEST(SerialDevice, OpenFailsOnADeviceThatCannotBeUsed) {
  SerialDevice missing("/nonexistent/ttyS9", false);
  EXPECT_FALSE(missing.Open(1));
  SerialDevice notATerminal("/dev/null", false);
  EXPECT_FALSE(notATerminal.Open(1));
  SerialDevice noCom0(ComDevicePath(0, {}), false);
  EXPECT_FALSE(noCom0.Open(0));
  for (SerialDevice* line : {&missing, &notATerminal, &noCom0}) {
    EXPECT_FALSE(line->CarrierPresent());
    EXPECT_EQ(line->InputFd(), -1);
  }
}

}  // namespace
