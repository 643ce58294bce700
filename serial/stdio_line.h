// StdioLine: the caller on the line the BBS hands the door as standard
// input and output (a pty, a pipe pair or a socket), for FOSSIL, XFOSSIL
// and STDIO. A terminal is put in raw mode while the door runs and back at
// close, unless the line's settings are the BBS's to keep (keepPortOnExit,
// XFOSSIL). The carrier is lost on end of input, hang-up or a write error.
// A package that passes its caller's Enter as CR LF gets it read as one CR,
// as a telnet line reads it.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "serial/descriptor_line.h"

class StdioLine : public DescriptorLine {
 public:
  // The door's own standard input and output are 0 and 1; tests pass others.
  explicit StdioLine(int inFd = 0, int outFd = 1);
  ~StdioLine() override;

  // The port number does not matter: the line is already there.
  bool Open(int port) override;
  // The line has no rate of its own to set.
  void SetSpeed(std::int32_t) override {}
  void Close() override;
  std::string Identity() const override;

 protected:
  // The LF straight after a CR is dropped, across reads too.
  std::size_t TakeInput(const std::uint8_t* in, std::size_t size, std::uint8_t* out) override;

 private:
  int inFd;
  int outFd;
  termios foundSettings{};
  bool settingsChanged = false;
  bool afterCr = false;  // the last byte taken was CR
};
