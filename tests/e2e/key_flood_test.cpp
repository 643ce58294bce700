// Keys faster than anyone types, on a pty and on a telnet socket: 10 000
// keys typed ahead at the menu must not multiply its output, and a flood of
// 1 MB/s for 20 s in the middle of a round must neither stretch the round
// nor take more than a small part of a core.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/record_reader.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/telnet_client.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

std::size_t Count(const std::string& haystack, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

// A remote door for Ivy Reed with 30 minutes: on standard input and output
// (a pty, STDIO), or on a telnet socket (DOOR32.SYS) with the sysop's
// terminal on the pty.
class RemoteDoor {
 public:
  explicit RemoteDoor(bool socket) : socket_(socket) {
    const std::string dropDir = dir_.Path() + "/node1";
    LaunchSpec run = DoorLaunch(dir_.Path(), {"/P" + dropDir});
    run.env = {"TERM=xterm-256color"};
    const std::string log = "LOGFILE " + dir_.Path() + "/door.log\r\n";
    if (socket_) {
      const LoopbackPair pair = MakeLoopbackPair();
      dir_.Write("DEZADU.CTL", "BBSTYPE DOOR32\r\n" + log);
      WriteFileAt(dropDir + "/DOOR32.SYS", Door32SysText(2, pair.door, "Ivy Reed", 30, 1));
      run.keepFds = {pair.door};
      terminal_ = std::make_unique<PtyDoor>(run);
      close(pair.door);
      caller_ = std::make_unique<TelnetClient>(TelnetClient::OnSocket{pair.caller});
    } else {
      dir_.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\nSTDIO\r\n" + log);
      WriteFileAt(dropDir + "/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
      terminal_ = std::make_unique<PtyDoor>(run);
    }
  }
  ~RemoteDoor() { KillProcessesUnder(dir_.Path()); }

  const char* Name() const { return socket_ ? "socket" : "pty"; }
  bool Socket() const { return socket_; }
  CallerEnd& Caller() { return caller_ ? static_cast<CallerEnd&>(*caller_) : *terminal_; }
  pid_t Pid() { return terminal_->Process().Pid(); }
  ChildProcess& Process() { return terminal_->Process(); }
  // Reads both screens for a while.
  void Pump(int ms) {
    Caller().Pump(ms);
    if (caller_) terminal_->Pump(0);
  }
  const TempDir& Dir() const { return dir_; }

 private:
  bool socket_;
  TempDir dir_;
  std::unique_ptr<PtyDoor> terminal_;
  std::unique_ptr<TelnetClient> caller_;
};

TEST(KeysTypedAhead, TenThousandAtTheMenuDrawItAFewTimesAndLeaveItWorking) {
  for (const bool socket : {false, true}) {
    RemoteDoor door(socket);
    SCOPED_TRACE(door.Name());
    CallerView view(door.Caller());
    ASSERT_TRUE(view.WaitForText("P R E S E N T S", 10000)) << view.ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << view.ScreenText();
    door.Pump(300);
    door.Caller().ClearReceived();
    // Keys that are no choice: each would draw banner and menu again.
    door.Caller().Send(std::string(10000, 'x'));
    door.Caller().Drain(2000);
    const std::size_t redraws = Count(door.Caller().Received(), "Your Choice: ");
    std::printf("%s: 10000 keys typed ahead at the menu drew it %zu times (%zu bytes)\n",
                door.Name(), redraws, door.Caller().Received().size());
    // Without the coalescing every key draws the menu: 10 000 times. A pty
    // holds 4 KiB, so the burst reaches the door in pieces as it reads, and
    // a door that empties the buffer before the writer refills it (a
    // sanitized build on a loaded machine) draws once each time: a few
    // draws.
    EXPECT_GE(redraws, 1u);
    EXPECT_LE(redraws, 8u);
    EXPECT_TRUE(view.HasText(menuPrompt)) << view.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << view.ScreenText();
    EXPECT_EQ(door.Process().WaitExit(5000), 0);
  }
}

// Writes a flood of keys to fd at bytesPerSecond until stop is set, in
// chunks every 10 ms, never waiting for a door that does not take them;
// counts what went out. No 0xFF (a telnet command) and no Q (which ends the
// round) among them; NUL and Ctrl-A, which the key read passes over, are.
void Flood(int fd, long long bytesPerSecond, const std::atomic<bool>& stop,
           std::atomic<long long>& written) {
  std::string pattern = "ad \x1b[Cx\x1b[D";
  pattern += '\0';
  pattern += "\x01z  \x1b[Z";
  std::string chunk;
  while (chunk.size() < static_cast<std::size_t>(bytesPerSecond / 100)) chunk += pattern;
  chunk.resize(static_cast<std::size_t>(bytesPerSecond / 100));
  auto next = std::chrono::steady_clock::now();
  while (!stop) {
    std::size_t sent = 0;
    while (sent < chunk.size()) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 0) <= 0) break;
      const ssize_t n = write(fd, chunk.data() + sent, chunk.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    written += static_cast<long long>(sent);
    next += std::chrono::milliseconds(10);
    std::this_thread::sleep_until(next);
  }
}

// A whole round with a flood of 1 MB/s from its 20th to its 40th second, a
// door on a pty and one on a socket side by side. The round's 780 frames of
// 80 ms last 62.4 s from the round's screen to the time's-up message. The
// figures measured are printed.
TEST(KeyFlood, MidRoundAWholeRoundKeepsItsLengthAndTheDoorItsProcessor) {
  std::vector<std::unique_ptr<RemoteDoor>> doors;
  doors.push_back(std::make_unique<RemoteDoor>(false));
  doors.push_back(std::make_unique<RemoteDoor>(true));
  for (auto& door : doors) {
    CallerView view(door->Caller());
    ASSERT_TRUE(view.WaitForText("P R E S E N T S", 10000)) << view.ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << view.ScreenText();
  }
  std::vector<long long> roundStart(doors.size(), -1);
  std::vector<long long> roundEnd(doors.size(), -1);
  for (std::size_t i = 0; i < doors.size(); ++i) {
    doors[i]->Caller().Send("n");
    ASSERT_TRUE(doors[i]->Caller().WaitForText("] = Jump", 10000));
    roundStart[i] = MonotonicMs();
  }

  std::atomic<bool> stop{false};
  std::vector<std::atomic<long long>> written(doors.size());
  std::vector<std::thread> floods;
  std::vector<long long> cpuAtFlood(doors.size(), -1);
  std::vector<long long> cpuAfterFlood(doors.size(), -1);
  long long floodStart = -1;
  long long floodEnd = -1;
  const long long deadline = MonotonicMs() + 90000;
  for (;;) {
    const long long now = MonotonicMs();
    if (floodStart < 0 && now >= roundStart[0] + 20000) {
      floodStart = now;
      for (std::size_t i = 0; i < doors.size(); ++i) {
        cpuAtFlood[i] = CpuNanoseconds(doors[i]->Pid());
        const int fd = doors[i]->Caller().Fd();
        floods.emplace_back(Flood, fd, 1'000'000LL, std::cref(stop), std::ref(written[i]));
      }
    }
    if (floodStart >= 0 && floodEnd < 0 && now >= floodStart + 20000) {
      stop = true;
      for (auto& flood : floods) flood.join();
      floodEnd = MonotonicMs();
      for (std::size_t i = 0; i < doors.size(); ++i) {
        cpuAfterFlood[i] = CpuNanoseconds(doors[i]->Pid());
      }
    }
    bool allEnded = true;
    for (std::size_t i = 0; i < doors.size(); ++i) {
      doors[i]->Pump(5);
      if (roundEnd[i] < 0 && doors[i]->Caller().HasText("Press ENTER ***")) {
        roundEnd[i] = MonotonicMs();
      }
      allEnded = allEnded && roundEnd[i] >= 0;
    }
    if ((allEnded && floodEnd >= 0) || now > deadline) break;
  }
  stop = true;
  for (auto& flood : floods) {
    if (flood.joinable()) flood.join();
  }

  for (std::size_t i = 0; i < doors.size(); ++i) {
    SCOPED_TRACE(doors[i]->Name());
    ASSERT_GE(roundEnd[i], 0) << "no time's-up message\n" << doors[i]->Caller().ScreenText();
    ASSERT_GE(floodEnd, 0);
    const double roundSeconds = (roundEnd[i] - roundStart[i]) / 1000.0;
    const double floodSeconds = (floodEnd - floodStart) / 1000.0;
    const double floodRate = written[i] / floodSeconds;
    const double cpuShare = (cpuAfterFlood[i] - cpuAtFlood[i]) / 1e9 / floodSeconds;
    std::printf(
        "%s: round %.2f s; flood %.0f bytes/s for %.1f s; door's processor during the flood "
        "%.1f %% of a core\n",
        doors[i]->Name(), roundSeconds, floodRate, floodSeconds, cpuShare * 100);
    EXPECT_NEAR(roundSeconds, 62.4, 0.624);
    // A socket's buffers take the whole flood, which the door reads and
    // drops; a pty holds the writer back (its own flow control) to what the
    // door reads each frame.
    if (doors[i]->Socket()) {
      EXPECT_GE(floodRate, 900'000.0) << "the flood did not reach the door at its rate";
    }
    EXPECT_GT(floodRate, 100'000.0) << "hardly a flood reached the door";
    EXPECT_LT(cpuShare, 0.10);
    // The round ends as it should: ENTER, the result, the menu.
    CallerView view(doors[i]->Caller());
    view.Enter();
    ASSERT_TRUE(view.WaitForText("[= ENTER =]", 10000)) << view.ScreenText();
    view.Enter();
    ASSERT_TRUE(view.WaitForText(menuPrompt, 10000)) << view.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << view.ScreenText();
    EXPECT_EQ(doors[i]->Process().WaitExit(5000), 0);
    const auto player = ReadStoredRecords(doors[i]->Dir().File("DEZADU.DAT")).Find("IVY", "REED");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->playCount, 2);  // saved after the round, and by the quit
  }
}

}  // namespace
