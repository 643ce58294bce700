// SerialDevice: the caller's line on a serial device, standing for the PC's
// own UART (COMn is /dev/ttyS(n-1), or the COMDEVICE path) and, keeping the
// device's own rate, for a DigiBoard port. Raw 8N1 with RTS/CTS flow control
// and CLOCAL off, so that the modem's DCD is the carrier; a device without
// modem lines (a pty) loses its carrier on hang-up. The settings found at
// open are put back at close.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <string>

#include "serial/descriptor_line.h"

class SerialDevice : public DescriptorLine {
 public:
  // devicePath: the device Open opens (empty: none, so Open fails);
  // keepOwnRate: the DigiBoard form, which ignores SetSpeed.
  SerialDevice(std::string devicePath, bool keepOwnRate);
  ~SerialDevice() override;

  bool Open(int port) override;
  void SetSpeed(std::int32_t bitsPerSecond) override;
  void Close() override;
  std::string Identity() const override;

 protected:
  bool LineCarrier() override;

 private:
  std::string devicePath;
  bool keepOwnRate;
  int fd = -1;
  std::string path;  // the device while it is open, for the identity
  termios foundSettings{};
  bool hasModemLines = false;
};

// The device of COMn (1 = COM1): the configured path of COM1..COM4 when one
// is set (COMDEVICE), else /dev/ttyS(n-1); empty for a port below 1.
std::string ComDevicePath(int port, const std::array<std::string, 4>& configuredPaths);

// The termios rate nearest to bitsPerSecond among B300 .. B230400 (a tie
// goes to the faster rate); B0 for 0 or less, which leaves the rate alone.
speed_t NearestLineRate(std::int32_t bitsPerSecond);
