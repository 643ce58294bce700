// Reading a record file that other nodes write, for a program that only
// reads it (the score bulletin): opened read-only, without blocking on a
// FIFO or device of that name, only when it is a regular file, a link
// followed only by the link rule (link_rule.h), and locked
// with a shared POSIX record lock, which waits while a node holds its
// exclusive lock and lets other readers go on. The shared lock, size, reads
// and close are record_file.h's.
#pragma once

#include <string_view>

#include "platform/record_file.h"

// What RecordFileOpenForReading gives for a name that is not a regular file
// (a directory, a FIFO, a device); error numbers are all positive.
constexpr int notARegularFile = -1;

// Opens an existing file (found case-insensitively) for reading only: 0, the
// error number (ENOENT when there is no such file), or notARegularFile.
int RecordFileOpenForReading(RecordFile& file, std::string_view path);
