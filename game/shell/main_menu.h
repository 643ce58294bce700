// The program's entry and its main menu. RunFen is the whole entry body
// after the process set-up in main (the command line read, signals, the
// multitasker): session start-up with the game's name and configuration
// file, the frame delay, the caller's record, then the menu for ANSI callers
// or a notice for the rest, and the quit. RunSession makes the session's key
// loop and hands it, with the session StartDoor returns, down to every
// screen and the round. Every way out of the session is a
// thrown SessionEnd, which RunFen catches to run the shutdown
// (FinishSession) and return the exit code. RunSession is the session up to
// its end (start-up, then RunGame), RunGame the part after StartDoor, so
// tests can drive them and catch the end.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/record/door_session.h"
#include "door/session/command_line.h"
#include "door/terminal/door_sink.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"

// The door's name on the sysop's status line.
inline constexpr std::string_view fenProgramName = "The Fen v1.0";

int RunFen(const CommandLine& commandLine, std::uint8_t multitasker);
[[noreturn]] void RunSession(const CommandLine& commandLine, std::uint8_t multitasker,
                             DoorSink& out);
[[noreturn]] void RunGame(OutputSink& out, KeyLoop& keys, const DoorSession& session);
// Intro once, then banner and menu until the caller picks Q; rounds at this
// frame delay. A round that the door ends before its save is saved with its
// score so far as the end passes the menu.
void MainMenu(OutputSink& out, KeyLoop& keys, const DoorSession& session,
              std::int16_t frameDelayMs);
// The three-line notice for terminals without ANSI colour; returns on CR.
void ShowAnsiRequired(OutputSink& out, KeyLoop& keys, const DoorSession& session);
