// What the tests of a remote caller share: a temporary door directory with
// its configuration (the line's keywords and a door log), a drop-file
// directory for node 1, and the checks every remote session ends with (the
// record file, the log, the sysop's screen against the caller's).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/caller_end.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/record_reader.h"
#include "tests/e2e/screen_compare.h"
#include "tests/e2e/tmux_driver.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

class RemoteSession : public ::testing::Test {
 protected:
  void TearDown() override { KillProcessesUnder(dir.Path()); }

  std::string DropDir() const { return dir.Path() + "/node1"; }
  std::string LogPath() const { return dir.Path() + "/door.log"; }
  // DEZADU.CTL: the BBS type and the line's keywords, and the door log.
  void Configure(const std::string& lines) {
    dir.Write("DEZADU.CTL", lines + "LOGFILE " + LogPath() + "\r\n");
  }

  // The sysop's screen in tmux shows what the caller's shows on rows 1..24,
  // once both have caught up (the presenter repaints at its waits).
  ::testing::AssertionResult ScreensAgree(TmuxDriver& tmux, CallerEnd& caller) {
    ::testing::AssertionResult last = ::testing::AssertionFailure();
    const long long deadline = MonotonicMs() + 3000;
    do {
      caller.Drain(150);
      CallerScreen sysop(25, 80);
      tmux.ReadInto(sysop);
      last = SameRows(sysop, caller.Screen());
      if (last) return last;
    } while (MonotonicMs() < deadline);
    return last << "\ncaller:\n" << caller.ScreenText() << "sysop:\n" << tmux.ScreenText();
  }

  // The record file after a session: whole records, and the caller's with
  // its play count and, after a scoring round, today's best.
  void ExpectRecord(const std::string& first, const std::string& last, int playCount,
                    int roundScore) {
    const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
    ASSERT_TRUE(records.Whole()) << records.bytes;
    const auto player = records.Find(first, last);
    ASSERT_TRUE(player) << first << " " << last << " not in DEZADU.DAT";
    EXPECT_EQ(player->playCount, playCount);
    EXPECT_EQ(player->bestScore, roundScore > 0 ? roundScore : 0);
    EXPECT_EQ(player->bestDate, roundScore > 0 ? TodayAsStored() : "");
  }

  // The door log: one start and one end, the end with its reason.
  void ExpectLog(const std::string& endReason) {
    const auto lines = ReadLines(LogPath());
    EXPECT_EQ(CountLinesWith(lines, "session start"), 1) << Joined(lines);
    EXPECT_EQ(CountLinesWith(lines, "session end: " + endReason + " (exit code 0)"), 1)
        << Joined(lines);
  }

  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
  }

  TempDir dir;
};
