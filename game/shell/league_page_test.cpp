// The league standings page: its cells and colours, whose entries it picks
// out, its notes, and how the menu reaches it and comes back.
#include "game/league/league_page.h"

#include <gtest/gtest.h>

#include <string>

#include "door/record/door_log.h"
#include "game/shell/main_menu.h"
#include "tests/support/shell_fixture.h"

namespace {

LeagueRow Entry(std::string name, int bbs, std::string bbsName, std::int32_t score,
                std::string date) {
  return LeagueRow{std::move(name), bbs, std::move(bbsName), score, std::move(date)};
}

// Ten entries of three BBSes; the caller, MARSH WADER of BBS 2, is third, and
// a player of the same name on BBS 3 is fifth.
LeagueTable FullTable() {
  LeagueTable table;
  const LeagueRow rows[] = {
      Entry("ADA BARROW", 1, "Heron Vale", 980, "01-05-1996"),
      Entry("BEN CRANE", 2, "Lantern Room", 870, "02-06-1996"),
      Entry("MARSH WADER", 2, "Lantern Room", 870, "03-07-1996"),
      Entry("CORA DUNN", 3, "Reed Bank", 600, "04-08-1996"),
      Entry("MARSH WADER", 3, "Reed Bank", 550, "05-09-1996"),
      Entry("MARSH WADERS", 2, "Lantern Room", 400, "06-10-1996"),
      Entry("DAN EGRET", 1, "Heron Vale", 300, "07-11-1996"),
      Entry("FAY GANNET", 1, "Heron Vale", 200, "08-12-1996"),
      Entry("GUS HERON", 3, "Reed Bank", 100, "09-13-1996"),
      Entry("HAL IBIS", 2, "Lantern Room", 1, "12-31-2099"),
  };
  for (const LeagueRow& row : rows) table.rows[static_cast<std::size_t>(table.entryCount++)] = row;
  return table;
}

class LeaguePageTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ChangeSession([&](DoorSession& s) {
      s.configuration.leagueName = "FENNET";
      s.configuration.leagueBbsNumber = 2;
      s.configuration.logFilePath = dir.File("door.log");
    });
  }

  void ExpectTitleAndHeads() {
    EXPECT_EQ(TextAt(17, 1, 47), "T H E   F E N   L E A G U E   S T A N D I N G S");
    EXPECT_EQ(ForeAt(17, 1), 14);
    EXPECT_EQ(ForeAt(63, 1), 14);
    for (int y : {3, 5}) {
      EXPECT_EQ(TextAt(6, y, 70), " " + std::string(68, '-') + " ") << "row " << y;
      EXPECT_EQ(ForeAt(7, y), 8);
      EXPECT_EQ(ForeAt(74, y), 8);
    }
    EXPECT_EQ(TextAt(7, 4, 62), "Rank  Name                  BBS                    Score  Date");
    for (int x : {7, 13, 35, 58, 65}) EXPECT_EQ(ForeAt(x, 4), 10) << "column " << x;
    EXPECT_TRUE(BlankRow(2));
  }
};

TEST_F(LeaguePageTest, ShowsTheTenBestWithTheCallersOwnEntriesPickedOut) {
  line.Feed("\r");
  ShowLeaguePage(out, keys, Session(), true, FullTable(), "");

  ExpectTitleAndHeads();
  const std::string rows[] = {
      " 1    ADA BARROW            Heron Vale               980  01-05-1996",
      " 2    BEN CRANE             Lantern Room             870  02-06-1996",
      " 3    MARSH WADER           Lantern Room             870  03-07-1996",
      " 4    CORA DUNN             Reed Bank                600  04-08-1996",
      " 5    MARSH WADER           Reed Bank                550  05-09-1996",
      " 6    MARSH WADERS          Lantern Room             400  06-10-1996",
      " 7    DAN EGRET             Heron Vale               300  07-11-1996",
      " 8    FAY GANNET            Heron Vale               200  08-12-1996",
      " 9    GUS HERON             Reed Bank                100  09-13-1996",
      "10    HAL IBIS              Lantern Room               1  12-31-2099",
  };
  for (int i = 0; i < 10; ++i) {
    const int y = 6 + i;
    EXPECT_EQ(TextAt(7, y, 68), rows[i]) << "row " << y;
    EXPECT_EQ(TextAt(75, y, 6), std::string(6, ' ')) << "row " << y;
    // Only the caller's name on this BBS: not the same name on BBS 3, nor a
    // longer name on BBS 2.
    const int colour = y == 8 ? 11 : 7;
    for (int x : {7, 8, 13, 35, 62, 65, 74})
      EXPECT_EQ(ForeAt(x, y), colour) << "(" << x << "," << y << ")";
  }
  for (int y = 16; y <= 23; ++y) EXPECT_TRUE(BlankRow(y)) << "row " << y;
  ExpectEnterPrompt(35, 24);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(LeaguePageTest, LongNamesAreCutToTheirColumnsAndNothingWraps) {
  LeagueTable table;
  table.entryCount = 2;
  // The longest names LEAGUE.DAT may hold, CP437 letters among them.
  table.rows[0] = Entry(std::string(30, 'F') + " " + std::string(30, 'L'), 2,
                        "\x8E" + std::string(69, 'B'), 999999, "02-29-2096");
  table.rows[1] = Entry("A", 7, "C", 5, "01-01-1980");
  ChangeSession([&](DoorSession& s) {
    s.callerFirstName = std::string(30, 'F');
    s.callerLastName = std::string(30, 'L');
  });
  line.Feed("\r");
  ShowLeaguePage(out, keys, Session(), true, table, "");

  EXPECT_EQ(TextAt(7, 6, 68), " 1    " + std::string(21, 'F') + " \x8E" + std::string(20, 'B') +
                                  " 999999  02-29-2096");
  EXPECT_EQ(TextAt(75, 6, 6), std::string(6, ' '));
  EXPECT_EQ(ForeAt(35, 6), 11);  // the caller, with the whole name compared
  EXPECT_EQ(TextAt(7, 7, 68),
            " 2    A                     C                          5  01-01-1980");
  EXPECT_EQ(ForeAt(7, 7), 7);
  EXPECT_TRUE(BlankRow(8));
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(LeaguePageTest, NoStandingsOrUnreadableStandingsLeaveANote) {
  struct Case {
    const char* what;
    bool readable;
    std::string note;
    std::string logged;  // the end of the door log's line, or nothing
  };
  const Case cases[] = {
      {"no league file yet", true, "(no league standings yet)", ""},
      {"a league file that fails its checks", false, "(league standings cannot be read)",
       ": league: the standings cannot be read: LEAGUE.DAT: checksum does not match\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.File("door.log"));
    LeagueTable table;
    table.rows[0] = Entry("LEFT OVER", 2, "Lantern Room", 10, "01-01-1996");  // not counted
    line.Feed("\r");
    ShowLeaguePage(out, keys, Session(), c.readable, table,
                   c.readable ? "" : "LEAGUE.DAT: checksum does not match");

    ExpectTitleAndHeads();
    EXPECT_EQ(TextAt(7, 6, static_cast<int>(c.note.size())), c.note);
    EXPECT_EQ(ForeAt(7, 6), 8);
    EXPECT_EQ(ConsoleRowText(6).find_last_not_of(' '), 6 + c.note.size() - 1);
    for (int y = 7; y <= 23; ++y) EXPECT_TRUE(BlankRow(y)) << "row " << y;
    ExpectEnterPrompt(35, 24);
    EXPECT_TRUE(ScreensAgree());
    const std::string log = dir.Read("door.log");
    if (c.logged.empty()) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_EQ(log.substr(log.size() - std::min(log.size(), c.logged.size())), c.logged);
      EXPECT_NE(log.find("MARSH WADER"), std::string::npos);
    }
  }
}

// The menu's H: the high scores, then, in a league, the league page; ENTER on
// the last of them leads back to the menu. Keys other than ENTER do nothing
// on either page.
class LeagueMenuTest : public LeaguePageTest {
 protected:
  void WalkFromHighScoresToTheMenu(bool inLeague) {
    line.Feed("\rh");
    int reached = 0;
    clock.At(1000, [&] {
      reached = 1;
      EXPECT_EQ(TextAt(24, 1, 37), "T H E   F E N   H I G H   S C O R E S");
      line.Feed("x\r");
    });
    clock.At(2000, [&] {
      reached = 2;
      if (inLeague) {
        ExpectTitleAndHeads();
        EXPECT_EQ(TextAt(7, 6, 25), "(no league standings yet)");
        EXPECT_TRUE(ScreensAgree());
        line.Feed("x\x1b[A\r");
      } else {
        EXPECT_EQ(TextAt(30, 23, 13), "Your Choice: ");
      }
    });
    clock.At(3000, [&] {
      reached = 3;
      EXPECT_EQ(TextAt(30, 23, 13), "Your Choice: ");
      EXPECT_TRUE(ScreensAgree());
      line.Feed("q\r");
    });
    EXPECT_EQ(EndLineOf([this] { RunGame(out, keys, Session()); }),
              "session end: quit (exit code 0)");
    EXPECT_EQ(reached, 3);
  }
};

// No LEAGUE.DAT here: an empty table, as the reader gives it.
TEST_F(LeagueMenuTest, InALeagueTheLeaguePageFollowsTheHighScores) {
  WalkFromHighScoresToTheMenu(true);
}

TEST_F(LeagueMenuTest, InNoLeagueTheHighScoresLeadBackToTheMenu) {
  ChangeSession([&](DoorSession& s) {
    s.configuration.leagueName = "";
    s.configuration.leagueBbsNumber = 0;
  });
  WalkFromHighScoresToTheMenu(false);
}

}  // namespace
