// DescriptorLine: what the serial device, standard input and output and the
// telnet socket have in common, each being a line on file descriptors. The
// output goes through the 2048-byte output queue, the input is read without
// blocking into a 2048-byte input buffer (the descriptors are held
// non-blocking while the line is attached, their flags put back when it is
// let go), and the carrier is lost on a
// hang-up, end of input, a write error, a write end reported gone (an error
// or a hang-up on it) or SIGHUP. The back ends add how the line is opened and
// closed, and what else tells its carrier.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "serial/line_io.h"
#include "serial/output_queue.h"
#include "serial/serial_back_end.h"

constexpr std::size_t inputBufferCapacity = 2048;
// The most DropInput reads from the line in one call.
constexpr std::size_t dropInputBound = 256 * 1024;

class DescriptorLine : public SerialBackEnd {
 public:
  DescriptorLine();
  DescriptorLine(const DescriptorLine&) = delete;
  DescriptorLine& operator=(const DescriptorLine&) = delete;

  void SendByte(std::uint8_t byte) override;
  bool ByteWaiting() override;
  std::uint8_t ReceiveByte() override;
  void DropInput() override;
  bool CarrierPresent() override;
  bool KnownCarrierLost() override;
  void WritePending() override;
  void FlushOutput() override;
  // Bytes already taken into the input buffer do not show on it: a waiter
  // tests ByteWaiting first, as the door's key wait does.
  int InputFd() const override { return input.fd; }
  void PutBackFlags() override;
  void NoteQuiet(bool isQuiet) override { quiet = isQuiet; }
  bool Quiet() const override { return quiet; }

 protected:
  // Starts using the descriptors, with empty buffers and the carrier up.
  void AttachLine(int inFd, int outFd);
  // Stops using them (the back end closes what it owns).
  void DetachLine();
  bool Attached() const { return input.fd >= 0; }
  // Queues a byte as it goes on the wire.
  void QueueWireByte(std::uint8_t byte);
  // Turns bytes read from the line into input for the door; the telnet
  // line takes its commands out here. out holds at least size bytes.
  virtual std::size_t TakeInput(const std::uint8_t* in, std::size_t size, std::uint8_t* out);
  // What the line's own signals say of the carrier (a modem's DCD); true
  // for a line without them.
  virtual bool LineCarrier() { return true; }

  LineFd input;
  LineFd output;

 private:
  // Reads what the line has waiting into the input buffer; notes its end.
  void ReadLine();
  bool LineGone() const;

  OutputQueue queue;
  CarrierTest carrierTest;
  std::array<std::uint8_t, inputBufferCapacity> received{};
  std::size_t receivedStart = 0;
  std::size_t receivedEnd = 0;
  bool inputEnded = false;
  bool quiet = false;  // the last wait found nothing come: no read before the next
};
