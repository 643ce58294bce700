#include "platform/program_end.h"

#include <signal.h>

#include <csignal>
#include <optional>

namespace {

struct ProgramEndState {
  std::optional<SessionEnd> decided;  // the ending decided or thrown so far
  bool thrown = false;                // the end has been thrown
};

ProgramEndState programEnd;

// Every signal whose default would end the process, but SIGHUP, ends the
// session through its shutdown.
constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr int endingSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

volatile std::sig_atomic_t hangupFlag = 0;
volatile std::sig_atomic_t terminationFlag = 0;

void OnHangup(int) {
  hangupFlag = 1;
}
void OnTermination(int signalNumber) {
  if (terminationFlag == 0) terminationFlag = signalNumber;
}

void Catch(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a signal interrupts the wait in poll, so that the wait
  // point sees it at once.
  action.sa_flags = 0;
  sigaction(signalNumber, &action, nullptr);
}

[[noreturn]] void Throw(SessionEnd end) {
  // The first end thrown stands; one thrown during the shutdown (a save
  // that faults) is the shutdown's to drop.
  if (!programEnd.thrown) programEnd.decided = end;
  programEnd.thrown = true;
  throw end;
}

SessionEnd TerminationEnd(int exitCode) {
  return {EndReason::terminatedBySignal, exitCode, TerminationSignal()};
}

// The ending decided before, with this code; else what the signals say; else
// the fallback.
SessionEnd EndKnownSoFar(EndReason fallback, int exitCode) {
  if (programEnd.decided) {
    SessionEnd end = *programEnd.decided;
    end.exitCode = exitCode;
    return end;
  }
  if (TerminationRequested()) return TerminationEnd(exitCode);
  if (HangupSignalled()) return {EndReason::carrierLost, exitCode, 0};
  return {fallback, exitCode, 0};
}

}  // namespace

void EndSession(EndReason reason, int exitCode) {
  Throw({reason, exitCode, 0});
}

void EndWithFault(int exitCode) {
  Throw(EndKnownSoFar(EndReason::error, exitCode));
}

void EndOnHangup() {
  Throw(EndKnownSoFar(EndReason::carrierLost, 0));
}

void DecideEnd(EndReason reason) {
  programEnd.decided = SessionEnd{reason, 0, 0};
}

bool EndDecided() {
  return programEnd.decided.has_value();
}

bool ProgramEnding() {
  return programEnd.thrown;
}

void InstallSignalHandlers() {
  Catch(SIGHUP, OnHangup);
  for (const int signalNumber : terminationSignals) Catch(signalNumber, OnTermination);
  Catch(SIGPIPE, SIG_IGN);
  // A write past the file-size limit then fails with EFBIG, and the door's
  // own handling of a full file runs instead of the signal ending it.
  Catch(SIGXFSZ, SIG_IGN);
}

std::span<const int> EndingSignals() {
  return endingSignals;
}

bool HangupSignalled() {
  return hangupFlag != 0;
}

void NoteHangup() {
  hangupFlag = 1;
}

bool TerminationRequested() {
  return terminationFlag != 0;
}

int TerminationSignal() {
  return terminationFlag;
}

bool EndingSignalled() {
  return HangupSignalled() || TerminationRequested();
}

void EndIfTerminationRequested() {
  // Once the end is thrown the program is ending already: the shutdown's own
  // waits (output still going out to the caller) go on to the end, so that
  // each step finishes its work.
  if (!TerminationRequested() || programEnd.thrown) return;
  // An ending decided before the signal stands (its farewell was going out).
  if (programEnd.decided) Throw(*programEnd.decided);
  Throw(TerminationEnd(0));
}

void ResetProgramEnd() {
  programEnd = ProgramEndState{};
  hangupFlag = 0;
  terminationFlag = 0;
}
