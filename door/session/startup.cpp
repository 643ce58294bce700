// Start-up fills the session in its fixed order: start-up defaults, the
// configuration, the entry time, the drop file (or the maintenance session
// or the local logon), the line, the final adjustments. The entry time is
// taken before the drop file so that a local logon's typing already counts.
#include "door/session/startup.h"

#include <array>
#include <string>
#include <string_view>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/session/bbs_types.h"
#include "door/session/caller_line.h"
#include "door/session/configuration.h"
#include "door/session/drop_file_text.h"
#include "door/session/drop_files.h"
#include "door/session/text_drop_files.h"
#include "door/terminal/door_sink.h"
#include "door/terminal/guards.h"
#include "door/terminal/local_cursor.h"
#include "door/terminal/multitasker.h"
#include "door/terminal/output.h"
#include "door/terminal/wait_sink.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/inherited_descriptors.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"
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
  ConsoleSetWindow(1, 1, consoleColumns, doorSession.screenRows - 1);
}

// The port did not open: said on the local console and in the door log,
// then the door ends after three seconds.
[[noreturn]] void PortFailure() {
  ConsoleWriteLine("");
  if (doorSession.useFossil) {
    ConsoleWriteLine("Fossil was not initialized properly! You should change to INTERNAL");
    ConsoleWriteLine("communications routines.");
  } else if (doorSession.useDigi) {
    ConsoleWriteLine("DigiDriver was not initialized properly!");
  }
  LogError("port failure: " + LogFileName(LineIdentity()));
  DoorPause(portFailurePauseMs);
  NoteEndReason("port failure");
  EndProgram(0);
}

// The drop file of the session's BBS type, as the door log names it.
std::string DropFileName() {
  const BbsTypeEntry* type = BbsTypeOfCode(doorSession.bbsType);
  if (type == nullptr) return "type " + std::to_string(doorSession.bbsType);
  // DORINFO stands for the node's own file.
  if (type->dropFile == "DORINFO") return DorinfoFileName(doorSession.nodeNumber);
  return std::string(type->dropFile);
}

// A local session needs someone at the local keyboard. With no terminal
// (standard input not a terminal, /dev/null say) the local logon and every
// key wait would wait for good, so the door says so and ends at once.
void EndWithoutLocalKeyboard() {
  if (LocalKeyboardPresent()) return;
  ConsoleWriteLine("No terminal for a local session: standard input is not a terminal.");
  LogError("error: no terminal for a local session (standard input is not a terminal)");
  NoteEndReason("no terminal");
  EndProgram(0);
}

// Why the session ended, for the log: the reason noted by whoever ended it;
// else a signal that ended it at a wait point (a hang-up is the carrier
// lost); else a fault's code or the game's own end.
std::string EndingReason() {
  std::string reason(EndReason());
  if (!reason.empty()) return reason;
  if (TerminationRequested()) return "terminated by signal " + std::to_string(TerminationSignal());
  if (HangupSignalled()) return "carrier lost";
  return EndingCode() != 0 ? "error" : "quit";
}

}  // namespace

void KeepSelectedLineForTests(bool keep) {
  keepSelectedLine = keep;
}

void StartDoor(std::string_view configName, DoorSink& out) {
  const Text255 configCopy = configName;
  // The waits from here on draw their endings and the sysop's keys on it.
  SetWaitSink(&out);
  doorSession.savedVideoMode = localConsole.videoMode;

  // The running state starts from the record's defaults; the configuration
  // reader puts back the settings it reads.
  const DoorSession defaults;
  doorSession.screenRows = defaults.screenRows;
  doorSession.pollCount = defaults.pollCount;
  doorSession.helpLineShown = defaults.helpLineShown;
  doorSession.chatActive = defaults.chatActive;
  doorSession.heldKey = defaults.heldKey;
  doorSession.portConfigured = defaults.portConfigured;
  doorSession.statusRedraw = defaults.statusRedraw;
  Text255 driverInfo;

  ClearLocalScreen();

  // From here on every way out puts the screen back and releases the line.
  RegisterShutdown(ShutdownDoor);

  ReadConfiguration(configCopy.View());

  // The sysop's screen is opened only where the caller cannot be on
  // standard input and output; otherwise it waits for the drop file.
  if (SysopTerminalFreeBeforeDropFile()) OpenSysopScreen();
  ClearLocalScreen();
  SetLocalForeground(colour::lightGrey);
  SetLocalBackground(colour::black);

  doorSession.entryMs = TheClock().MonotonicMs();

  if (SessionBbsType() == BbsType::localLogon) EndWithoutLocalKeyboard();
  ReadDropFile();
  if (LineForcedRemote()) doorSession.localMode = false;
  const CallerLine callerLine = ChooseCallerLine();
  // The line is known: what the BBS left open goes, but the caller's socket.
  CloseInheritedDescriptors(callerLine == CallerLine::telnetSocket ? doorSession.door32Handle : -1);
  if (callerLine != CallerLine::standardIo) OpenSysopScreen();
  if (doorSession.localMode) EndWithoutLocalKeyboard();

  out.SetEncoding(doorSession.utf8Line ? LineEncoding::utf8 : LineEncoding::cp437);
  if (!doorSession.localMode) {
    if (keepSelectedLine) {
      if (doorSession.useFossil || doorSession.useDigi) driverInfo = LineIdentity();
    } else {
      driverInfo = SelectCallerLine(callerLine);
    }
    OpenLine();
    if (!portOpenOk) PortFailure();
  }

  if (doorSession.optionR == 4 && doorSession.localMode) doorSession.graphicsLevel = 5;
  CheckDesqview();
  // The caller's terminal is taken to show light grey on black.
  out.textFore = colour::lightGrey;
  out.textBack = colour::black;
  // A level-3 terminal is set to the status colours; higher levels are not.
  if (doorSession.graphicsLevel == 3) {
    SetForeground(out, doorSession.statusFore);
    SetBackground(out, doorSession.statusBack);
  }
  doorSession.timeAdjust = defaults.timeAdjust;
  if (!doorSession.optionW && doorSession.multitasker == 5) doorSession.multitasker = 6;

  ShowMultitasker(out, driverInfo.View());
  // Standard input and output chosen by STDIO or by a DOOR32.SYS without a
  // usable socket: its identity is shown as a FOSSIL driver's would be.
  const bool identityShown = doorSession.useFossil || doorSession.useDigi;
  if (callerLine == CallerLine::standardIo && !identityShown && !keepSelectedLine) {
    SetLocalForeground(colour::lightGreen);
    ConsoleWriteLine(driverInfo.View());
    SetLocalForeground(colour::lightGrey);
  }

  LogText event = "session start: drop file ";
  event += DropFileName();
  event += ", line ";
  event += doorSession.localMode ? LogText("local") : LogFileName(LineIdentity());
  event += ", speed ";
  event += std::to_string(doorSession.callerBaud);
  LogEvent(event);
}

void OpenLine() {
  // A line that does not drain is waited for with the session's guards on.
  SetLineWaitGuard(GuardLineWait);
  OpenPort(doorSession.commPort);
  SetLineSpeed(doorSession.lockedBaud != 0 ? doorSession.lockedBaud : doorSession.callerBaud);
  doorSession.portConfigured = true;
}

void ShutdownDoor() {
  const std::string reason = EndingReason();
  LogEvent("session end: " + reason + " (exit code " + std::to_string(EndingCode()) + ")");

  if (!doorSession.localMode) {
    if (doorSession.portConfigured) FlushOutput();
    // A port that never opened is left alone.
    if (!keepPortOnExit && portOpenOk) ClosePort();
    doorSession.portConfigured = false;
  }
  if (localConsole.videoMode != doorSession.savedVideoMode) {
    ConsoleSetVideoMode(doorSession.savedVideoMode);
  }
  RestoreLocalCursor();
}
