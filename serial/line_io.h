// Reading and writing the caller's line without blocking, one system call a
// read or a write. Sockets use MSG_DONTWAIT and keep their flags. Other
// descriptors are made non-blocking once, when the line is taken into use
// (HoldNonBlocking), and their file status flags are put back as they were
// found when it is let go (PutBackFlags): the flags belong to the open file
// description, which the BBS shares, and a BBS reading a pty it handed the
// door must not find O_NONBLOCK left on it. A descriptor not held so gets
// O_NONBLOCK for the length of one call.
#pragma once

#include <cstddef>
#include <cstdint>

struct LineFd {
  int fd = -1;
  bool socket = false;
  // O_NONBLOCK is set on it (found so, or held by HoldNonBlocking).
  bool nonBlocking = false;
  // A terminal that is not canonical and has VMIN and VTIME 0 reads 0 bytes
  // when nothing is waiting, as it does at its end: such a line is polled
  // before a read, so that an empty read means its end.
  bool pollBeforeRead = false;
  // The file status flags found (-1: not read), put back by PutBackFlags.
  int foundFlags = -1;
};

// Describes fd (which kind of descriptor it is, its flags as found).
LineFd DescribeLineFd(int fd);
// Sets O_NONBLOCK on a descriptor that is not a socket and lacks it, for as
// long as the line is in use.
void HoldNonBlocking(LineFd& line);
// Puts the flags found by DescribeLineFd back (when HoldNonBlocking changed
// them); the line is then as the BBS handed it over.
void PutBackFlags(LineFd& line);

// What a read found.
struct LineRead {
  std::size_t count = 0;  // bytes read
  bool ended = false;     // end of input, hang-up or a read error: the line is gone
};

// Reads what is waiting, up to size bytes, without blocking: a read alone
// (a poll first only where an empty read would look like the line's end).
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
