// The caller's end of a line in a whole-program test: a descriptor whose
// incoming bytes are read into a CallerScreen (libvterm), with bounded waits
// for a text to appear and for the line to close. Like a real terminal, it
// answers what the door asks of the terminal (the cursor's position) on the
// line as soon as the request is read, unless told not to. The pty and
// telnet callers build on it; a subclass may take protocol bytes out of what
// it reads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/vterm_screen.h"

class CallerEnd {
 public:
  // Takes ownership of fd (-1: not connected yet). utf8: the line carries
  // UTF-8 rather than CP437 bytes.
  CallerEnd(int fd, int rows, bool utf8);
  virtual ~CallerEnd();
  CallerEnd(const CallerEnd&) = delete;
  CallerEnd& operator=(const CallerEnd&) = delete;

  CallerScreen& Screen() { return *screen_; }
  int Rows() const { return rows_; }
  // Every data byte received so far (protocol bytes removed).
  const std::string& Received() const { return received_; }
  // Forgets what was received so far (the screen stays).
  void ClearReceived() { received_.clear(); }

  // Bytes to the door, as the caller's terminal sends them.
  virtual void Send(std::string_view bytes);
  // The Enter key.
  virtual void Enter() { Send("\r"); }

  // Off: the terminal's answers are kept, not sent, until SendAnswers (a
  // test that answers late, in pieces or not at all).
  void SetAnswering(bool on) { answering_ = on; }
  // Sends what the terminal has answered and not yet sent.
  void SendAnswers() {
    if (const std::string answers = screen_->TakeAnswers(); !answers.empty()) Send(answers);
  }

  // Reads what arrives within timeoutMs; false once the line has closed.
  bool Pump(int timeoutMs);
  // Pumps until the condition holds or timeoutMs pass; returns the condition.
  bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
  // A text anywhere on the screen.
  bool WaitForText(std::string_view text, int timeoutMs = 10000);
  bool HasText(std::string_view text) const;
  // Pumps until the door closes the line (end of file or a hang-up).
  bool WaitForClose(int timeoutMs);
  bool Closed() const { return closed_; }
  // Pumps for a while, keeping the screen up to date.
  void Drain(int ms);
  // All rows of the screen, one per line, for failure messages.
  std::string ScreenText() const;
  // Closes this end of the line (the caller hangs up).
  void Close();
  int Fd() const { return fd_; }

 protected:
  // Turns bytes read from the line into the bytes the caller's terminal shows.
  virtual std::string Decode(std::string_view raw) { return std::string(raw); }
  void WriteAll(std::string_view bytes);
  void Adopt(int fd) { fd_ = fd; }

 private:
  int fd_;
  int rows_;
  bool utf8_;
  bool closed_ = false;
  bool answering_ = true;
  std::string received_;
  std::unique_ptr<CallerScreen> screen_;
};
