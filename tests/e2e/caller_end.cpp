/*
 * Plays the caller's side of a line on one descriptor: bytes read are decoded, kept in received_
 * and drawn on an 80-column screen model. The waits all read through Pump, so the screen advances
 * only while one of them runs. Once Pump meets the end of the line or Close is called, closed_ is
 * set and nothing more is read.
 */
#include "tests/e2e/caller_end.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "tests/e2e/child_process.h"

CallerEnd::CallerEnd(int fd, int rows, bool utf8)
    : fd_(fd), rows_(rows), utf8_(utf8), screen_(std::make_unique<CallerScreen>(rows, 80)) {}

CallerEnd::~CallerEnd() {
  Close();
}

void CallerEnd::Send(std::string_view bytes) {
  WriteAll(bytes);
}

void CallerEnd::WriteAll(std::string_view bytes) {
  // Whatever is still unsent after 5 seconds is dropped without a report.
  const long long deadline = MonotonicMs() + 5000;
  while (!bytes.empty() && fd_ >= 0 && MonotonicMs() < deadline) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;  // the line is gone; the test's waits tell what followed
    } else {
      // Waits for room instead of spinning when a non-blocking descriptor is full.
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 50);
    }
  }
}

bool CallerEnd::Pump(int timeoutMs) {
  if (fd_ < 0 || closed_) return false;
  pollfd p{fd_, POLLIN, 0};
  const int ready = poll(&p, 1, timeoutMs);
  // True means the line is still open, not that data came.
  if (ready <= 0) return true;
  // Take everything already waiting in one go, so a screen update is seen whole.
  for (int round = 0; round < 64; ++round) {
    char buffer[8192];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      const std::string data = Decode(std::string_view(buffer, static_cast<size_t>(n)));
      received_ += data;
      if (utf8_) {
        screen_->FeedUtf8(data);
      } else {
        screen_->Feed(data);
      }
      if (answering_) SendAnswers();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      closed_ = true;  // end of file, or EIO on a pty whose other side is gone
      return false;
    }
    pollfd again{fd_, POLLIN, 0};
    if (poll(&again, 1, 0) <= 0) break;
  }
  return true;
}

bool CallerEnd::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    const long long left = deadline - MonotonicMs();
    if (left <= 0) return false;
    // The last bytes may arrive in the same Pump that meets the end, so the condition is tested
    // once more.
    if (!Pump(static_cast<int>(std::min<long long>(left, 50)))) return condition();
  }
}

// Rows count from 1 and are searched singly, so text that wraps onto the next row is not found.
bool CallerEnd::HasText(std::string_view text) const {
  for (int y = 1; y <= rows_; ++y) {
    if (screen_->RowText(y).find(text) != std::string::npos) return true;
  }
  return false;
}

bool CallerEnd::WaitForText(std::string_view text, int timeoutMs) {
  return WaitUntil([&] { return HasText(text); }, timeoutMs);
}

bool CallerEnd::WaitForClose(int timeoutMs) {
  const long long deadline = MonotonicMs() + timeoutMs;
  while (!closed_ && MonotonicMs() < deadline) Pump(50);
  return closed_;
}

void CallerEnd::Drain(int ms) {
  const long long deadline = MonotonicMs() + ms;
  // Arriving data does not shorten the wait; only a closed line ends it early.
  while (MonotonicMs() < deadline && Pump(static_cast<int>(deadline - MonotonicMs()))) {
  }
}

std::string CallerEnd::ScreenText() const {
  std::string text;
  for (int y = 1; y <= rows_; ++y) {
    if (y < 10) text += ' ';
    text += std::to_string(y);
    text += '|';
    text += screen_->RowText(y);
    text += '\n';
  }
  return text;
}

void CallerEnd::Close() {
  if (fd_ >= 0) close(fd_);
  // Resetting the descriptor keeps the destructor from closing a number that may since have been
  // reused.
  fd_ = -1;
  closed_ = true;
}
