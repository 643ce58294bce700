// Runs part of a test in a forked child, for what must not touch the test
// process itself: a process limit such as the file-size limit, or a signal
// that would end the process. The child reports through its exit code.
#pragma once

#include <cstdint>
#include <functional>

// body's result as the child's exit code (128 + the signal number when a
// signal ended it; 125 when body threw).
int RunInChild(const std::function<int()>& body);
// In the child: files may grow to `bytes` at most (RLIMIT_FSIZE).
void LimitFileSize(std::int64_t bytes);
