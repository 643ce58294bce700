#include "serial/serial_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "serial/serial_port.h"

namespace {

struct LineRate {
  std::int32_t bitsPerSecond;
  speed_t code;
};

constexpr std::array<LineRate, 12> lineRates{{
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
}};

// Raw 8N1: no echo, no canonical mode, no signals or flow characters from
// the line, no output processing; the receiver on, RTS/CTS flow control,
// and the modem's carrier honoured (CLOCAL off). Reads never wait.
void MakeRawLine(termios& settings) {
  cfmakeraw(&settings);
  settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CLOCAL);
  settings.c_cflag |= CS8 | CREAD | CRTSCTS;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
}

}  // namespace

speed_t NearestLineRate(std::int32_t bitsPerSecond) {
  if (bitsPerSecond <= 0) return B0;
  const LineRate* nearest = &lineRates.front();
  for (const LineRate& rate : lineRates) {
    const std::int64_t distance = std::abs(std::int64_t{rate.bitsPerSecond} - bitsPerSecond);
    const std::int64_t best = std::abs(std::int64_t{nearest->bitsPerSecond} - bitsPerSecond);
    if (distance <= best) nearest = &rate;
  }
  return nearest->code;
}

std::string ComDevicePath(int port, const std::array<std::string, 4>& configuredPaths) {
  if (port < 1) return "";
  const auto index = static_cast<std::size_t>(port - 1);
  if (index < configuredPaths.size() && !configuredPaths[index].empty()) {
    return configuredPaths[index];
  }
  return "/dev/ttyS" + std::to_string(port - 1);
}

SerialDevice::SerialDevice(std::string devicePath, bool keepOwnRate)
    : devicePath(std::move(devicePath)), keepOwnRate(keepOwnRate) {}

SerialDevice::~SerialDevice() {
  Close();
}

bool SerialDevice::Open(int /*port*/) {
  Close();  // a port already open is released first, as the UART's is
  path = devicePath;
  if (path.empty()) return false;
  fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios settings{};
  if (tcgetattr(fd, &foundSettings) != 0) {  // not a terminal device
    close(fd);
    fd = -1;
    return false;
  }
  settings = foundSettings;
  MakeRawLine(settings);
  if (tcsetattr(fd, TCSANOW, &settings) != 0) {
    close(fd);
    fd = -1;
    return false;
  }
  int modemLines = 0;
  hasModemLines = ioctl(fd, TIOCMGET, &modemLines) == 0;
  AttachLine(fd, fd);
  return true;
}

void SerialDevice::SetSpeed(std::int32_t bitsPerSecond) {
  if (keepOwnRate || fd < 0) return;
  const speed_t rate = NearestLineRate(bitsPerSecond);
  if (rate == B0) return;
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return;
  cfsetispeed(&settings, rate);
  cfsetospeed(&settings, rate);
  tcsetattr(fd, TCSANOW, &settings);
}

bool SerialDevice::LineCarrier() {
  if (!hasModemLines) return true;  // a pty: only its hang-up tells
  int modemLines = 0;
  if (ioctl(fd, TIOCMGET, &modemLines) != 0) return false;
  return (modemLines & TIOCM_CD) != 0;
}

void SerialDevice::Close() {
  if (fd < 0) return;
  WritePending();
  DetachLine();
  // TCSANOW: waiting for the device to drain could wait forever on a line
  // held by flow control.
  tcsetattr(fd, TCSANOW, &foundSettings);
  close(fd);
  fd = -1;
}

std::string SerialDevice::Identity() const {
  std::string text = keepOwnRate ? "DigiBoard serial device" : "Serial device";
  if (!path.empty()) text += " " + path;
  if (keepOwnRate) text += ", own rate";
  return text;
}
