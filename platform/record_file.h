// A file of fixed-size records shared by several nodes: opened without
// truncation, read and written at offsets, sized, locked with POSIX record
// locks. Operations on an open file return 0 or the exit code that the
// fault ends the program with: 100 for a record that ends before its last
// byte, 101 for a record not written whole, otherwise the error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct RecordFile {
  int fd = -1;
  int openError = 0;  // why the last open or create failed: its error number
};

// Opens an existing regular file (found case-insensitively) for reading and
// writing, without blocking on a FIFO or device, following a link only by
// the link rule (link_rule.h); false when it cannot be opened or is not a
// regular file.
bool RecordFileOpen(RecordFile& file, std::string_view path);
// Creates the file empty (or opens it if it appeared meanwhile), by the link
// rule too; false on failure or when what is there is not a regular file.
bool RecordFileCreate(RecordFile& file, std::string_view path);
// How long a lock is waited for while another process holds one in the
// way: a lock not granted in that time gives up that use of the file.
constexpr int lockWaitMs = 10000;
// Once the program is ending (a hang-up or a termination signal, a watched
// descriptor hung up, the shutdown under way), what is left of a lock wait
// is cut to this: a lock another node holds for a few milliseconds is still
// granted, a stuck one does not hold up the end.
constexpr int lockWaitWhileEndingMs = 250;

// Exclusive lock over the whole file, waiting for other nodes for at most
// waitMs (lock_wait.h): 0 when granted; ETIMEDOUT when a lock of another
// process stayed in the way for the whole wait; EINTR when the program's
// ending cut it short; otherwise the error number (ENOLCK where the file
// system has no record locks). A hang-up of a watched descriptor (the
// caller's line) counts as the ending.
int RecordFileLock(RecordFile& file, int waitMs = lockWaitMs, std::span<const int> watched = {});
// Shared lock over the whole file for a reader, waiting as RecordFileLock
// does while a node holds its exclusive lock.
int RecordFileLockShared(RecordFile& file, int waitMs = lockWaitMs,
                         std::span<const int> watched = {});
int RecordFileUnlock(RecordFile& file);
int RecordFileSize(RecordFile& file, std::int64_t& bytes);
// Reads n bytes at offset; 100 when the file ends first.
int RecordFileRead(RecordFile& file, std::int64_t offset, void* buffer, std::size_t n);
// Writes n bytes at offset with one write; 101 when not all were written.
// When a write stops short because the disk, the quota or the file's size
// limit is reached, the result is that error number (ENOSPC, EDQUOT, EFBIG).
int RecordFileWrite(RecordFile& file, std::int64_t offset, const void* buffer, std::size_t n);
// Cuts the file to its first `bytes` bytes.
int RecordFileTruncate(RecordFile& file, std::int64_t bytes);
int RecordFileClose(RecordFile& file);

// What a code of the operations above means, for the line that says why the
// door ended: a record that ends early, one not written whole, or the error
// number's own text.
std::string RecordFaultText(int code);
