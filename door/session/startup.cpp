// Start-up composes the session from values, in its fixed order: a fresh
// session, the configuration the reader returns (its faults reported once
// the session knows it), the entry time, the caller the drop file or the
// local session returns, the line chosen from both, the final adjustments.
// The entry time is taken before the drop file so that a local logon's
// typing already counts. Start-up alone writes the session's start-up
// members; the running ones it leaves to their owners.
#include "door/session/startup.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/session/bbs_types.h"
#include "door/session/caller_line.h"
#include "door/session/configuration.h"
#include "door/session/drop_file_caller.h"
#include "door/session/drop_files.h"
#include "door/session/text_drop_files.h"
#include "door/terminal/carrier.h"
#include "door/terminal/charset_probe.h"
#include "door/terminal/door_sink.h"
#include "door/terminal/guards.h"
#include "door/terminal/key_input.h"
#include "door/terminal/local_cursor.h"
#include "door/terminal/multitasker.h"
#include "door/terminal/output.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/ending_mask.h"
#include "platform/inherited_descriptors.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"
#include "platform/waiting.h"
#include "serial/output_queue.h"
#include "serial/serial_port.h"

namespace {

bool keepSelectedLine = false;

constexpr int portFailurePauseMs = 3000;

// The sysop's terminal on standard input and output.
void OpenSysopScreen() {
  if (!PresenterActive()) PresenterOpen(0, 1);
}

// The whole local screen cleared, then the door's text window above the
// status row.
void ClearLocalScreen() {
  ConsoleSetWindow(1, 1, consoleColumns, consoleRows);
  ConsoleClearWindow();
  ConsoleSetWindow(1, 1, consoleColumns, Session().screenRows - 1);
}

// The port did not open: said on the local console and in the door log,
// then the door ends after three seconds.
[[noreturn]] void PortFailure() {
  ConsoleWriteLine("");
  const DoorConfiguration& configuration = Session().configuration;
  if (configuration.remoteOnStdio) {
    ConsoleWriteLine("Fossil was not initialized properly! You should change to INTERNAL");
    ConsoleWriteLine("communications routines.");
  } else if (configuration.deviceKeepsSpeed) {
    ConsoleWriteLine("DigiDriver was not initialized properly!");
  }
  LogError("port failure: " + LogFileName(LineIdentity()));
  DoorPause(portFailurePauseMs);
  EndSession(EndReason::portFailure);
}

// The drop file of the session's BBS type, as the door log names it.
std::string DropFileName() {
  const std::uint8_t code = Session().configuration.bbsType;
  const BbsTypeEntry* type = BbsTypeOfCode(code);
  if (type == nullptr) return "type " + std::to_string(code);
  // DORINFO stands for the node's own file.
  if (type->dropFile == "DORINFO") return DorinfoFileName(Session().nodeNumber);
  return std::string(type->dropFile);
}

// A local session needs someone at the local keyboard. With no terminal
// (standard input not a terminal, /dev/null say) the local logon and every
// key wait would wait for good, so the door says so and ends at once.
void EndWithoutLocalKeyboard() {
  if (LocalKeyboardPresent()) return;
  ConsoleWriteLine("No terminal for a local session: standard input is not a terminal.");
  LogError("error: no terminal for a local session (standard input is not a terminal)");
  EndSession(EndReason::noTerminal);
}

// The caller's terminal's answer to the charset probe, read through the key
// loop's decoder, which picks the cursor report out of the caller's bytes
// and keeps the keys typed meanwhile queued in order for the menu; nothing
// when none came by deadlineMs (the clock's monotonic count). A hang-up or
// a termination ends the session here, as at every wait.
std::optional<CursorReport> AwaitProbeAnswer(KeyLoop& keys, const DoorSession& session,
                                             std::int64_t deadlineMs) {
  for (;;) {
    int row = 0;
    int column = 0;
    if (TakeCursorReport(keys, session, row, column)) return CursorReport{row, column};
    const std::int64_t left = deadlineMs - TheClock().MonotonicMs();
    if (left <= 0) return std::nullopt;
    EndIfTerminationRequested();
    CheckCarrier(session);
    // The sysop's keys stay queued for the menu; the wait for the line then
    // sleeps in short steps rather than returning at once.
    if (LocalKeyPressed()) {
      DoorPause(static_cast<int>(left < 10 ? left : 10));
    } else {
      WaitForKeyOrTimeout(static_cast<int>(left));
    }
  }
}

// The caller's charset. CHARSET AUTO on a remote line whose caller the drop
// file marks as ANSI or more: before the first screen the caller's terminal
// is asked how it reads a two-byte UTF-8 letter (door/terminal/charset_probe)
// and the sink sends what it answered; the probe's letter is erased again.
// Returns the door log's words for it ("UTF-8 (probed)"); empty when the
// caller gets CP437 as configured, as the log has always had it.
std::string ChooseCharset(const DoorConfiguration& configuration, DoorSink& out, KeyLoop& keys) {
  out.SetEncoding(LineEncoding::cp437);
  if (configuration.charset == LineCharset::utf8) {
    out.SetEncoding(LineEncoding::utf8);
    return "UTF-8";
  }
  if (configuration.charset != LineCharset::automatic) return "";
  const DoorSession& session = Session();
  if (session.localMode || session.graphicsLevel < 3) return "CP437 (not asked)";
  WantCursorReports(keys, true);
  out.Send(ProbeRequest());
  const std::optional<CursorReport> report =
      AwaitProbeAnswer(keys, session, TheClock().MonotonicMs() + probeReplyMs);
  WantCursorReports(keys, false);
  out.Send(ProbeErasure());
  const LineEncoding chosen = EncodingOfReport(report);
  out.SetEncoding(chosen);
  const char* name = chosen == LineEncoding::utf8 ? "UTF-8" : "CP437";
  WritableSession().probedCharset = name;
  return std::string(name) + (report ? " (probed)" : " (no answer)");
}

// Asked for the usage or the version, or given a command line it cannot run
// (a long option it does not know, two quiet commands), the door answers on
// its own output and ends before any session.
void AnswerCommandLine(const CommandLine& commandLine, std::string_view programName,
                       std::string_view configName) {
  if (const std::string refusal = RefusalText(commandLine); !refusal.empty()) {
    std::fwrite(refusal.data(), 1, refusal.size(), stderr);
    EndWithFault(2);
  }
  if (commandLine.helpWanted || commandLine.versionWanted) {
    std::string text = commandLine.helpWanted ? UsageText(configName) : "";
    if (commandLine.versionWanted) {
      text += programName;
      text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    EndSession(EndReason::quit);
  }
}

}  // namespace

void KeepSelectedLineForTests(bool keep) {
  keepSelectedLine = keep;
}

const DoorSession& StartDoor(std::string_view programName, std::string_view configName,
                             const CommandLine& commandLine, std::uint8_t multitasker,
                             DoorSink& out, KeyLoop& keys) {
  // An ending signal is let in by the waits alone from here on.
  HoldEndingSignals();
  // A fresh session: the record's defaults, the game's name, the local
  // screen's mode and the environment as found.
  DoorSession fresh;
  fresh.programName = programName;
  fresh.savedVideoMode = localConsole.videoMode;
  fresh.multitasker = multitasker;
  WritableSession() = fresh;
  Text255 driverInfo;

  ClearLocalScreen();

  AnswerCommandLine(commandLine, programName, configName);
  // The configuration is the session's before a fault is reported, so that
  // the error line reaches its door log with the node of /N.
  const ConfigurationRead read = ReadConfiguration(configName, commandLine);
  TakeConfiguration(WritableSession(), read.configuration);
  keepPortOnExit = read.configuration.keepLineOnExit;
  ReportConfigurationFault(read);
  const DoorConfiguration& configuration = Session().configuration;

  // The sysop's screen is opened only where the caller cannot be on
  // standard input and output; otherwise it waits for the drop file.
  if (SysopTerminalFreeBeforeDropFile(configuration)) OpenSysopScreen();
  ClearLocalScreen();
  SetLocalForeground(colour::lightGrey);
  SetLocalBackground(colour::black);

  WritableSession().entryMs = TheClock().MonotonicMs();

  if (BbsTypeOf(configuration) == BbsType::localLogon) EndWithoutLocalKeyboard();
  const DropFileCaller caller = ReadDropFile({configuration, commandLine.firstParameter});
  TakeCaller(WritableSession(), caller);
  if (LineForcedRemote(configuration)) WritableSession().localMode = false;
  const bool localMode = Session().localMode;
  const CallerLine callerLine = ChooseCallerLine(configuration, localMode, caller);
  // The line is known: what the BBS left open goes, but the caller's socket.
  CloseInheritedDescriptors(
      callerLine == CallerLine::telnetSocket ? caller.door32Handle.value_or(-1) : -1);
  if (callerLine != CallerLine::standardIo) OpenSysopScreen();
  if (localMode) EndWithoutLocalKeyboard();

  const bool identityShown = configuration.remoteOnStdio || configuration.deviceKeepsSpeed;
  if (!localMode) {
    if (keepSelectedLine) {
      if (identityShown) driverInfo = LineIdentity();
    } else {
      driverInfo = SelectCallerLine(callerLine, configuration, Session().commPort, caller);
    }
    OpenLine(out);
    if (!portOpenOk) PortFailure();
  }
  const std::string charset = ChooseCharset(configuration, out, keys);

  if (configuration.ripLocally && localMode) WritableSession().graphicsLevel = 5;
  CheckDesqview();
  // The caller's terminal is taken to show light grey on black.
  out.textFore = colour::lightGrey;
  out.textBack = colour::black;
  // A level-3 terminal is set to the status colours; higher levels are not.
  if (Session().graphicsLevel == 3) {
    SetForeground(out, configuration.statusFore);
    SetBackground(out, configuration.statusBack);
  }
  if (!configuration.multitaskerAsFound && Session().multitasker == 5) {
    WritableSession().multitasker = 6;
  }

  ShowMultitasker(out, driverInfo.View());
  // Standard input and output chosen by STDIO or by a DOOR32.SYS without a
  // usable socket: its identity is shown as a FOSSIL driver's would be.
  if (callerLine == CallerLine::standardIo && !identityShown && !keepSelectedLine) {
    SetLocalForeground(colour::lightGreen);
    ConsoleWriteLine(driverInfo.View());
    SetLocalForeground(colour::lightGrey);
  }

  LogText event = "session start: drop file ";
  event += DropFileName();
  event += ", line ";
  event += localMode ? LogText("local") : LogFileName(LineIdentity());
  event += ", speed ";
  event += std::to_string(Session().callerBaud);
  if (!localMode && !charset.empty()) {
    event += ", charset ";
    event += charset;
  }
  LogEvent(event);
  return Session();
}

void StartWithoutCaller(const DoorConfiguration& configuration) {
  DoorSession session;
  TakeConfiguration(session, configuration);
  WritableSession() = session;
}

void OpenLine(DoorSink& out) {
  // A line that does not drain is waited for with the session's guards on,
  // their endings drawn on the door's sink.
  SetLineWaitGuard([&out](bool lineTook) { return GuardLineWait(out, lineTook); });
  const DoorSession& session = Session();
  OpenPort(session.commPort);
  SetLineSpeed(session.lockedBaud != 0 ? session.lockedBaud : session.callerBaud);
  WritableSession().portConfigured = true;
}

int FinishSession(const SessionEnd& end) {
  // An ending signal received after the last wait is let in, so that the
  // shutdown's own waits are bounded as after any termination.
  LetPendingEndingsIn();
  LogEvent(SessionEndLine(end));
  // A step that itself ends the session (its farewell's line found hung up)
  // stops that step alone: the first end stands, and the rest still run.
  try {
    ReleaseLineAndScreen();
  } catch (const SessionEnd&) {
  }
  // The sysop's terminal is put back last, with the shutdown's own last
  // lines on it.
  PresenterClose();
  std::fflush(stdout);
  return end.exitCode;
}

void ReleaseLineAndScreen() {
  const DoorSession& session = Session();
  if (!session.localMode) {
    // The line's descriptors go back to the BBS with the flags it gave them,
    // also when the port itself is kept open, and also when the flush ends
    // the session on a line found gone.
    struct FlagsPutBack {
      FlagsPutBack() = default;
      FlagsPutBack(const FlagsPutBack&) = delete;
      FlagsPutBack& operator=(const FlagsPutBack&) = delete;
      ~FlagsPutBack() { PutBackLineFlags(); }
    } flagsPutBack;
    if (session.portConfigured) FlushOutput();
    // A port that never opened is left alone.
    if (!keepPortOnExit && portOpenOk) ClosePort();
    WritableSession().portConfigured = false;
  }
  if (localConsole.videoMode != session.savedVideoMode) {
    ConsoleSetVideoMode(session.savedVideoMode);
  }
  RestoreLocalCursor();
}
