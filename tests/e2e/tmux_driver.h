// A real terminal for whole-program tests: a tmux server of its own (a
// unique socket name with tmux -L), one detached session of a given size
// running a command, keys sent with send-keys, the screen read back with
// capture-pane (text, or with colours through a CallerScreen), and the
// server killed at the end with everything that runs in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/vterm_screen.h"

class TmuxDriver {
 public:
  explicit TmuxDriver(int rows = 25, int columns = 80);
  ~TmuxDriver();
  TmuxDriver(const TmuxDriver&) = delete;
  TmuxDriver& operator=(const TmuxDriver&) = delete;

  // Starts the session running argv (executed directly, no shell) in workdir,
  // with env (NAME=value) set for it. The pane stays when the command ends,
  // so its last screen and exit status can still be read.
  bool Start(const std::vector<std::string>& argv, const std::string& workdir,
             const std::vector<std::string>& env = {});

  // Starts argv under a small shell that, when it ends, writes one line
  // "[exit CODE MODE ECHO]" (MODE raw or cooked, ECHO echo or noecho: the
  // terminal's settings as the program left them) and then waits, so the
  // pane and the program's last screen stay.
  bool StartReporting(const std::vector<std::string>& argv, const std::string& workdir,
                      const std::vector<std::string>& env = {});
  struct ExitReport {
    int code = -1;
    bool cooked = false;  // canonical mode back on
    bool echo = false;    // echo back on
  };
  // The report line once it is on the screen within timeoutMs.
  std::optional<ExitReport> WaitForExitReport(int timeoutMs) const;
  // The program started by StartReporting while it runs (the shell's child).
  int ProgramPid() const;

  // Keys by tmux name (Enter, F10, C-c, ...).
  void SendKeys(const std::vector<std::string>& keyNames);
  // Text typed literally.
  void Type(const std::string& text);

  // The pane's rows as UTF-8 text, row 1 first.
  std::vector<std::string> Rows() const;
  std::string Row(int y) const;
  // The pane with its colours, read into a fresh CallerScreen.
  void ReadInto(CallerScreen& screen) const;
  bool HasText(const std::string& text) const;
  // The text on the pane or on a line scrolled off its top since it started
  // (the pane's history).
  bool HasTextSinceStart(const std::string& text) const;
  bool WaitForText(const std::string& text, int timeoutMs = 10000) const;
  // The whole pane, one numbered line per row, for failure messages.
  std::string ScreenText() const;

  // The pid of the pane's first process.
  int PanePid() const;
  // A pane format variable (#{alternate_on}, #{cursor_flag}, ...).
  std::string Format(const std::string& format) const;

  const std::string& SocketName() const { return socket_; }

 private:
  // Runs tmux -L socket with args; returns its standard output.
  std::string Tmux(const std::vector<std::string>& args, int* status = nullptr) const;
  std::string socket_;
  std::string config_;
  int rows_;
  int columns_;
  bool started_ = false;
};
