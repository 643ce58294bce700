// SerialBackEnd: what the caller's line is to the door. The door layer
// opens it, sets its speed, sends and receives bytes, tests the carrier,
// drains queued output and closes it, and never knows which kind of line it
// has. Back ends: a serial device (COMn, or DIGI keeping the device's own
// rate), standard input and output (FOSSIL, XFOSSIL, STDIO), and a telnet
// socket (DOOR32.SYS, connect-back). Tests use LoopbackLine.
#pragma once

#include <cstdint>
#include <string>

class SerialBackEnd {
 public:
  virtual ~SerialBackEnd() = default;

  // Opens the line for port n (1 = COM1); false when it cannot be opened.
  virtual bool Open(int port) = 0;
  // Bits per second, 8N1. A back end without a rate of its own ignores it.
  virtual void SetSpeed(std::int32_t bitsPerSecond) = 0;
  // Queues one byte; a full queue waits for the line, testing the carrier on
  // each pass, and drops the byte once the carrier is gone.
  virtual void SendByte(std::uint8_t byte) = 0;
  virtual bool ByteWaiting() = 0;
  // The next received byte, 0 when none.
  virtual std::uint8_t ReceiveByte() = 0;
  // Throws away what has been received and not read yet, and what the line
  // holds now up to a bound (a flood that goes on is dropped call by call,
  // never read without end).
  virtual void DropInput() = 0;
  // Asks the line whether its carrier is up (a system call or two).
  virtual bool CarrierPresent() = 0;
  // What is known of the carrier without asking the line: true once a read
  // found the line's end, a write failed or a hang-up was signalled. The
  // output primitives test this on every send; the waits learn the rest.
  virtual bool KnownCarrierLost() { return !CarrierPresent(); }
  // Writes what the line takes now of the queued output, without waiting
  // (called at every wait point).
  virtual void WritePending() = 0;
  // Returns once the queued output is sent (or the carrier is gone).
  virtual void FlushOutput() = 0;
  virtual void Close() = 0;
  // The descriptor input arrives on, for input waits; -1 when none.
  virtual int InputFd() const = 0;
  // What the last wait found on the line: nothing come (quiet: true), so
  // that ByteWaiting need not read the line before the next wait says
  // otherwise; false for a fresh look. A line that cannot tell ignores it.
  virtual void NoteQuiet(bool quiet) { (void)quiet; }
  virtual bool Quiet() const { return false; }
  // Puts the descriptors' file status flags back as the BBS handed them over
  // (the line stays usable, with a system call more a write). Close does it
  // too; a line kept open at exit (XFOSSIL) needs it on its own.
  virtual void PutBackFlags() {}
  // What the line is, for the sysop's start-up screen and the door log.
  virtual std::string Identity() const = 0;
};
