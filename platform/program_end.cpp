#include "platform/program_end.h"

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct ProgramEndState {
  std::vector<void (*)()> routines;      // in the order registered
  std::vector<void (*)()> lastRoutines;  // after the others, in the order registered
  int routinesRunning = 0;               // shutdown routines under way (nested ends)
  int code = 0;
  void (*hook)(int) = nullptr;
};

ProgramEndState programEnd;

// Every signal whose default would end the process, but SIGHUP, ends the
// program through its shutdown.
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

// Counts a shutdown routine as running for its length, also when the test
// hook's exception passes through it.
struct RoutineRunning {
  RoutineRunning() { ++programEnd.routinesRunning; }
  ~RoutineRunning() { --programEnd.routinesRunning; }
  RoutineRunning(const RoutineRunning&) = delete;
  RoutineRunning& operator=(const RoutineRunning&) = delete;
};

}  // namespace

void EndProgram(int code) {
  // The outermost call decides the code. A shutdown routine that itself ends
  // the program lands here again: it carries on with the routines still to
  // run (each is taken off the list before it runs, so none runs twice) and
  // ends with the first code.
  if (programEnd.routinesRunning == 0) programEnd.code = code;
  while (!programEnd.routines.empty()) {
    void (*routine)() = programEnd.routines.back();
    programEnd.routines.pop_back();
    RoutineRunning running;
    routine();
  }
  while (!programEnd.lastRoutines.empty()) {
    void (*routine)() = programEnd.lastRoutines.front();
    programEnd.lastRoutines.erase(programEnd.lastRoutines.begin());
    RoutineRunning running;
    routine();
  }
  std::fflush(stdout);
  if (programEnd.hook != nullptr) programEnd.hook(programEnd.code);
  std::exit(programEnd.code);
}

int EndingCode() {
  return programEnd.code;
}

void RegisterShutdown(void (*routine)()) {
  programEnd.routines.push_back(routine);
}

void RegisterLastShutdown(void (*routine)()) {
  std::vector<void (*)()>& last = programEnd.lastRoutines;
  if (std::find(last.begin(), last.end(), routine) == last.end()) last.push_back(routine);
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

bool ProgramEnding() {
  return programEnd.routinesRunning > 0;
}

void EndIfTerminationRequested() {
  // While the shutdown routines run, the program is ending already: their own
  // waits (output still going out to the caller) go on to the end, so that
  // each routine finishes its work.
  if (TerminationRequested() && programEnd.routinesRunning == 0) EndProgram(0);
}

void SetProgramEndHook(void (*hook)(int code)) {
  programEnd.hook = hook;
}

void ResetProgramEnd() {
  programEnd = ProgramEndState{};
  hangupFlag = 0;
  terminationFlag = 0;
}
