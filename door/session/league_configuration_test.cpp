// The league's keywords (LEAGUE, LEAGUEHUB, LEAGUEBSO) as the door reads
// them, and the quiet read that the league commands run from cron use: the
// same keywords, no screen, no pause, one line on standard error and exit 2
// for a bad line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "door/session/command_line.h"
#include "door/session/configuration.h"
#include "door/session/drop_file_test_helpers.h"
#include "platform/local_presenter.h"
#include "tests/support/temp_dir.h"

namespace {

class LeagueConfigurationTest : public DoorFixture {
 protected:
  void TearDown() override {
    PresenterClose();
    DoorFixture::TearDown();
  }
  void Write(std::initializer_list<std::string_view> lines) {
    dir.Write("DEZADU.CTL", DosLines(lines));
  }
  // A session's read, as start-up makes it: no switches, the fault reported.
  static DoorConfiguration Read() {
    const ConfigurationRead read = ReadConfiguration("DEZADU.CTL", CommandLine{});
    ReportConfigurationFault(read);
    return read.configuration;
  }

  TempDir dir;
  ScopedWorkingDirectory inDir{dir.Path()};
};

TEST_F(LeagueConfigurationTest, TheKeywordsSetTheLeagueMembers) {
  Write({"league fenNet1 7", "LEAGUEHUB", "LEAGUEBSO /var/spool/Out 2:250/10",
         "leaguebso out2 21:4/0.15", "LEAGUE FENNET 2"});
  const DoorConfiguration configuration = Read();
  // The last LEAGUE wins; every LEAGUEBSO adds an outbound, the path as written.
  EXPECT_EQ(configuration.leagueName, "FENNET");
  EXPECT_EQ(configuration.leagueBbsNumber, 2);
  EXPECT_TRUE(configuration.leagueHub);
  const std::vector<LeagueOutbound> expected = {{"/var/spool/Out", 2, 250, 10, 0},
                                                {"out2", 21, 4, 0, 15}};
  EXPECT_EQ(configuration.leagueOutbounds, expected);
}

TEST_F(LeagueConfigurationTest, WithoutLeagueNothingIsSet) {
  Write({"BBSNAME The Reed Bed"});
  const DoorConfiguration configuration = Read();
  EXPECT_EQ(configuration.leagueName, "");
  EXPECT_EQ(configuration.leagueBbsNumber, 0);
  EXPECT_FALSE(configuration.leagueHub);
  EXPECT_TRUE(configuration.leagueOutbounds.empty());
}

// Each of these is the door's framed "Invalid parameter".
const char* const invalidLeagueLines[] = {
    "LEAGUE",                      // no name
    "LEAGUE FENNET",               // no number
    "LEAGUE FENNET 0",             // number below 1
    "LEAGUE FENNET 1000",          // number above 999
    "LEAGUE FENNET $10",           // not plain decimal
    "LEAGUE FEN-NET 3",            // not a letter or digit
    "LEAGUE ABCDEFGHIJKLMNOPQ 3",  // 17 characters
    "LEAGUE FENN\xC9T 3",          // a CP437 letter is not ASCII
    "LEAGUEBSO /out",              // no address
    "LEAGUEBSO /out 2:250",        // no node
    "LEAGUEBSO /out 250/10",       // no zone
    "LEAGUEBSO /out 0:250/10",     // zone 0
    "LEAGUEBSO /out 2:250/10.x",   // bad point
    "LEAGUEBSO /out 2:250/70000",  // node beyond 16 bits
    "LEAGUEBSO /my out 2:250/10",  // a third word
};

TEST_F(LeagueConfigurationTest, ABadLeagueLineIsAnInvalidParameter) {
  for (const char* line : invalidLeagueLines) {
    SCOPED_TRACE(line);
    ConsoleReset();
    Write({line});
    EXPECT_EQ(ExitCodeOf([] { Read(); }), 0);
    EXPECT_EQ(ConsoleRowTrimmed(1), "ERROR: Invalid parameter");
  }
}

TEST_F(LeagueConfigurationTest, TheQuietReadTakesOnlyTheFile) {
  // The quiet read takes no command line: the league command's parameters
  // are its own, no switch of the door, so the node stays 1.
  Write({"BBSNAME Reed Bed", "LEAGUE FENNET 4", "LOGFILE door.log", "BBSTYPE DOORSYS"});
  const DoorConfiguration configuration = ReadConfigurationQuietly("DEZADU.CTL");
  EXPECT_EQ(configuration.leagueName, "FENNET");
  EXPECT_EQ(configuration.leagueBbsNumber, 4);
  EXPECT_EQ(configuration.bbsName.Str(), "Reed Bed");
  EXPECT_EQ(configuration.logFilePath, "door.log");
  EXPECT_EQ(configuration.nodeNumber, 1);
  EXPECT_EQ(ConsoleRowTrimmed(1), "");
  EXPECT_EQ(clock.Elapsed(), 0) << "no pause";
}

TEST_F(LeagueConfigurationTest, TheQuietReadEndsABadLineWithOneLineAndExitTwo) {
  Write({"LEAGUE FENNET 4", "; a comment", "LEAGUEBSO /out 1:2/3 \x1b[2J"});
  testing::internal::CaptureStderr();
  const int code = ExitCodeOf([] { ReadConfigurationQuietly("DEZADU.CTL"); });
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  // The line's escape byte is shown escaped, never raw.
  EXPECT_EQ(printed,
            "thefen: DEZADU.CTL line 3: Invalid parameter: LEAGUEBSO /out 1:2/3 \\x1b[2J\n");
  EXPECT_EQ(ConsoleRowTrimmed(1), "");
  EXPECT_EQ(localConsole.bellsRung, 0);
  EXPECT_EQ(clock.Elapsed(), 0);
}

TEST_F(LeagueConfigurationTest, TheQuietReadOfAFileThatCannotBeReadIsExitOne) {
  ASSERT_EQ(mkdir(dir.File("DEZADU.CTL").c_str(), 0755), 0);
  testing::internal::CaptureStderr();
  const int code = ExitCodeOf([] { ReadConfigurationQuietly("DEZADU.CTL"); });
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(printed, "thefen: cannot read DEZADU.CTL: not a readable regular file\n");
}

}  // namespace
