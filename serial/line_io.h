// Reading and writing the caller's line without blocking. The descriptor's
// file status flags are shared with every process holding it (the BBS keeps
// its own copy of the caller's line), so the door never leaves O_NONBLOCK set
// on a descriptor: sockets use MSG_DONTWAIT, other descriptors get
// O_NONBLOCK for the length of one call when they do not have it already.
#pragma once

#include <cstddef>
#include <cstdint>

struct LineFd {
  int fd = -1;
  bool socket = false;
};

// Describes fd (which kind of descriptor it is).
LineFd DescribeLineFd(int fd);

// What a read found.
struct LineRead {
  std::size_t count = 0;  // bytes read
  bool ended = false;     // end of input, hang-up or a read error: the line is gone
};

// Reads what is waiting, up to size bytes, without blocking.
LineRead ReadWaiting(LineFd line, std::uint8_t* buffer, std::size_t size);

// The line has hung up or been closed at the far end (its descriptor says
// so without a read; bytes may still be waiting before the end).
bool LineHungUp(LineFd line);
// The write end of a line reports an error or a hang-up (a pipe whose reader
// has gone, a terminal hung up): nothing written will reach the caller.
bool WriteEndGone(LineFd line);

// Writes what the line takes now of size bytes, without blocking. Returns
// the bytes written (0 when the line takes nothing now), -1 on a write error
// (EPIPE, EIO, ECONNRESET: the line is gone).
long WriteNow(LineFd line, const std::uint8_t* bytes, std::size_t size);

// Waits up to timeoutMs for the line to take output; true when it will.
bool WaitWritable(LineFd line, int timeoutMs);
