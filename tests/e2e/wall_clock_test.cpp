// The wall clock stepped while the door runs (NTP, a sysop setting the date,
// the daylight-saving changes), under libfaketime with the monotonic clock
// left real: a round plays to its end at its pace and is stored, and the
// time limit and the idle time-out fall where they should. The wall clock
// the door sees is steered through libfaketime's timestamp file, which it
// reads again at every reading of the time.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"

namespace {

// The round's 780 frames of 80 ms, within 1 %.
constexpr long long roundMs = 62'400;
constexpr long long roundToleranceMs = roundMs / 100;

// A time zone with daylight saving (central Europe), written out so that no
// zone database is needed: summer time from the last Sunday of March, 02:00,
// to the last Sunday of October, 03:00.
constexpr const char* zoneWithDst = "CET-1CEST,M3.5.0,M10.5.0/3";
// 2024-03-31 01:00:00 UTC, when 02:00 CET becomes 03:00 CEST, and
// 2024-10-27 01:00:00 UTC, when 03:00 CEST becomes 02:00 CET.
constexpr std::time_t springForward = 1'711'846'800;
constexpr std::time_t fallBack = 1'729'990'800;

std::string LibFaketime() {
  std::error_code error;
  for (const auto& dir : std::filesystem::directory_iterator("/usr/lib", error)) {
    const auto library = dir.path() / "faketime" / "libfaketime.so.1";
    if (std::filesystem::exists(library, error)) return library.string();
  }
  const std::filesystem::path plain = "/usr/lib/faketime/libfaketime.so.1";
  return std::filesystem::exists(plain, error) ? plain.string() : "";
}

// The wall clock of the door: an offset in seconds from the real time,
// changed at once or at given moments from a thread of its own.
class SteppedClock {
 public:
  explicit SteppedClock(std::string file) : file_(std::move(file)) { Set(0); }
  ~SteppedClock() { Finish(); }

  // The door's clock runs offset seconds from the real time from now on.
  void Set(long long offset) {
    const std::string temporary = file_ + ".new";
    {
      std::ofstream out(temporary, std::ios::trunc);
      out << (offset < 0 ? "" : "+") << offset << "\n";
    }
    // Renamed into place, so a reading never sees a half-written file.
    std::filesystem::rename(temporary, file_);
  }
  // The door's clock stands secondsBefore seconds before the moment at.
  void PlaceBefore(std::time_t at, long long secondsBefore) {
    Set(static_cast<long long>(at) - secondsBefore - static_cast<long long>(std::time(nullptr)));
  }

  struct Step {
    long long afterMs;           // from the call of StepAt
    std::function<void()> step;  // what it does to the clock
  };
  // Runs the steps at their moments, in a thread, while the test plays.
  void StepAt(std::vector<Step> steps) {
    stepper_ = std::thread([this, steps = std::move(steps)] {
      const auto start = std::chrono::steady_clock::now();
      for (const Step& s : steps) {
        std::unique_lock lock(mutex_);
        if (finish_.wait_until(lock, start + std::chrono::milliseconds(s.afterMs),
                               [this] { return finished_; })) {
          return;
        }
        s.step();
        ++stepsTaken_;
      }
    });
  }
  // Stops the steps not yet taken; the number taken.
  int Finish() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    finish_.notify_all();
    if (stepper_.joinable()) stepper_.join();
    return stepsTaken_;
  }

  // The door's environment (zone: its TZ; empty: the test's own).
  std::vector<std::string> Environment(const std::string& zone) const {
    std::vector<std::string> env = {"LD_PRELOAD=" + LibFaketime(),
                                    "FAKETIME_TIMESTAMP_FILE=" + file_, "FAKETIME_NO_CACHE=1",
                                    "FAKETIME_DONT_FAKE_MONOTONIC=1"};
    if (!zone.empty()) env.push_back("TZ=" + zone);
    return env;
  }

 private:
  std::string file_;
  std::thread stepper_;
  std::mutex mutex_;
  std::condition_variable finish_;
  bool finished_ = false;
  int stepsTaken_ = 0;
};

class WallClock : public RemoteSession {
 protected:
  void SetUp() override {
    ASSERT_FALSE(LibFaketime().empty()) << "libfaketime is missing: run tools/install-deps";
  }

  // A caller on standard input and output with minutes from DOOR.SYS, the
  // door's wall clock in clock_'s hands.
  std::unique_ptr<PtyDoor> Start(const std::string& minutes, const std::string& zone = "",
                                 const std::string& extraConfig = "") {
    Configure("BBSTYPE DOORSYS\r\nSTDIO\r\n" + extraConfig);
    DoorSysLines lines;
    lines.name = "Ivy Reed";
    lines.minutesLeft = minutes;
    WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText(lines));
    LaunchSpec launch = DoorLaunch(dir.Path(), {"/P" + DropDir()});
    launch.env = clock_.Environment(zone);
    started_ = MonotonicMs();
    return std::make_unique<PtyDoor>(launch);
  }

  // A round played to its end while the steps are taken: stored, and as
  // long as a round is.
  void PlayWholeRoundThrough(PtyDoor& door, std::vector<SteppedClock::Step> steps) {
    CallerView view(door);
    ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
    const std::size_t count = steps.size();
    clock_.StepAt(std::move(steps));
    std::string failure;
    const auto outcome = PlayRound(view, RoundEnd::timeUp, failure);
    EXPECT_EQ(clock_.Finish(), static_cast<int>(count)) << "a step came after the round";
    ASSERT_TRUE(outcome) << failure;
    EXPECT_NEAR(outcome->playedMs, roundMs, roundToleranceMs);
    ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
    EXPECT_EQ(door.WaitExit(10000), 0);
    // Stored: the play counted, the score kept (dated by whichever wall
    // clock the door had at the save).
    const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
    ASSERT_TRUE(records.Whole()) << records.bytes;
    const auto player = records.Find("IVY", "REED");
    ASSERT_TRUE(player) << "IVY REED not in DEZADU.DAT";
    EXPECT_EQ(player->playCount, 2);
    EXPECT_EQ(player->bestScore, outcome->callerScore > 0 ? outcome->callerScore : 0);
    EXPECT_EQ(player->bestDate.empty(), outcome->callerScore <= 0);
    ExpectLog("quit");
  }

  // Milliseconds since the door was started.
  long long SinceStart() const { return MonotonicMs() - started_; }

  SteppedClock clock_{dir.File("faketime.rc")};
  long long started_ = 0;
};

TEST_F(WallClock, WholeRoundThroughStepsOfMinutesAndHours) {
  auto door = Start("30");
  PlayWholeRoundThrough(*door, {
                                   {8000, [this] { clock_.Set(240); }},     // +4 min
                                   {18000, [this] { clock_.Set(0); }},      // -4 min
                                   {28000, [this] { clock_.Set(3600); }},   // +1 h
                                   {38000, [this] { clock_.Set(0); }},      // -1 h
                                   {48000, [this] { clock_.Set(-3600); }},  // -1 h, before entry
                                   {56000, [this] { clock_.Set(0); }},      // +1 h
                               });
}

// Summer time begins 15 s into the round and, after a step of seven months,
// ends 45 s into it.
TEST_F(WallClock, WholeRoundAcrossBothDaylightSavingChanges) {
  auto door = Start("30", zoneWithDst);
  PlayWholeRoundThrough(*door, {
                                   {0, [this] { clock_.PlaceBefore(springForward, 15); }},
                                   {30000, [this] { clock_.PlaceBefore(fallBack, 15); }},
                                   {56000, [this] { clock_.Set(0); }},
                               });
}

// A drop file's 99 999 minutes under MAXTIME 1: a minute to play, no more and
// no less, whatever the wall clock does at the menu.
TEST_F(WallClock, RealTimeLimitOfAMinuteHoldsThroughSteps) {
  auto door = Start("99999", "", "MAXTIME 1\r\n");
  CallerView view(*door);
  ASSERT_TRUE(PassIntroToMenu(view)) << door->ScreenText();
  clock_.StepAt({
      {10000, [this] { clock_.Set(3600); }},
      {20000, [this] { clock_.Set(0); }},
      {30000, [this] { clock_.Set(-3600); }},
      {40000, [this] { clock_.Set(240); }},
  });
  const auto code = door->WaitExit(75000);
  const long long lasted = SinceStart();
  EXPECT_EQ(clock_.Finish(), 4);
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(lasted, 60'000, 1500);
  ExpectLog("time used up");
}

// At the menu the idle limit ends a session after 2 to 3 minutes without a
// key: 180 s after entry here, since the menu's wait begins in its first
// minute, and a 2 s farewell pause.
TEST_F(WallClock, RealTimeIdleAtTheMenuHoldsThroughSteps) {
  auto door = Start("30");
  CallerView view(*door);
  ASSERT_TRUE(PassIntroToMenu(view)) << door->ScreenText();
  clock_.StepAt({
      {20000, [this] { clock_.Set(3600); }},
      {50000, [this] { clock_.Set(0); }},
      {80000, [this] { clock_.Set(-3600); }},
      {110000, [this] { clock_.Set(240); }},
      {140000, [this] { clock_.Set(-240); }},
  });
  ASSERT_TRUE(view.WaitForText("*** Idle key input time limit exceeded! ***", 200'000))
      << door->ScreenText();
  const long long idleAt = SinceStart();
  EXPECT_EQ(clock_.Finish(), 5);
  EXPECT_NEAR(idleAt, 180'000, 1500);
  EXPECT_EQ(door->WaitExit(5000), 0);
  ExpectLog("idle time-out");
}

}  // namespace
