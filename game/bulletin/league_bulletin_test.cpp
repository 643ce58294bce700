// League bulletins: the four forms of the league's standings, the ANSI form
// against the league page itself.
#include "game/bulletin/league_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/league/league_page.h"
#include "tests/support/shell_fixture.h"

namespace {

LeagueTable TableOf(const std::vector<LeagueRow>& rows) {
  LeagueTable table;
  for (const LeagueRow& row : rows) table.rows[static_cast<std::size_t>(table.entryCount++)] = row;
  return table;
}

// Two BBSes; equal scores stay in the table's order. Names hold CP437 and
// the characters HTML and JSON escape.
const std::vector<LeagueRow> marked = {
    {"ZO\x89 <B&B>", 1, "Heron Vale BBS", 980, "01-05-1996"},
    {"MARSH WADER", 2, "The Lantern Room", 980, "02-29-1996"},
    {"\"QUOTE\" \\BACK\\", 2, "The Lantern Room", 600, "05-09-1996"},
    {"ADA BARROW", 1, "Fen & Marsh 'n' <Mire>", 7, "12-31-2099"},
};

using LeagueBulletinTest = ShellFixture;

// The ANSI bulletin is the league page: shown by an independent terminal it
// gives the cells the door draws on rows 1 to 23, with no entry picked out
// and the ENTER prompt's row left to the BBS.
TEST_F(LeagueBulletinTest, AnsiFormShowsTheLeaguePagesCells) {
  ChangeSession([&](DoorSession& s) {
    s.configuration.leagueName = "FENNET";
    s.configuration.leagueBbsNumber = 2;  // MARSH WADER of BBS 2 is the caller here
  });
  struct Case {
    const char* what;
    LeagueTable table;
  };
  const Case cases[] = {
      {"entries of two BBSes", TableOf(marked)},
      {"no standings", LeagueTable{}},
      {"the longest names",
       TableOf({{std::string(61, 'N'), 3, std::string(70, 'B'), 999999, "02-29-2096"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line.TakeSent();
    const std::string bulletin = AnsiLeagueBulletin(c.table);
    EXPECT_EQ(line.TakeSent(), "") << "the bulletin reached the caller's line";

    CallerScreen shown;
    shown.Feed("\x1b[1;33;44mBBS menu text");
    shown.Feed(bulletin);
    line.Feed("\r");
    // The page as the door shows it, but with nobody's entries picked out.
    ChangeSession([&](DoorSession& s) { s.callerFirstName = "NOBODY"; });
    ShowLeaguePage(out, keys, Session(), true, c.table, "");
    EXPECT_TRUE(shown.AgreesWithLocalConsole(23));
    for (int x = 1; x <= 80; ++x) {
      ASSERT_EQ(shown.Cell(x, 24).character, U' ') << "column " << x << " of row 24";
    }
    for (int y = 6; y < 6 + c.table.entryCount; ++y) EXPECT_EQ(shown.Cell(7, y).fore, 7);
    EXPECT_EQ(shown.CursorX(), 1);
    EXPECT_EQ(shown.CursorY(), 17);
    shown.Feed("next");
    EXPECT_EQ(shown.Cell(1, 17).fore, 7);
    EXPECT_EQ(shown.Cell(1, 17).back, 0);
  }
}

TEST_F(LeagueBulletinTest, TextFormListsTheTableWithABbsColumn) {
  const std::string head =
      "T H E   F E N   L E A G U E   S T A N D I N G S\r\n"
      "\r\n";
  struct Case {
    const char* what;
    LeagueTable table;
    std::string text;
  };
  const Case cases[] = {
      {"CP437 as stored, widest name and BBS set their columns", TableOf(marked),
       head + "Rank  Name            BBS                     Score  Date\r\n"
              "----  --------------  ----------------------  -----  ----------\r\n"
              "   1  ZO\x89 <B&B>       Heron Vale BBS            980  01-05-1996\r\n"
              "   2  MARSH WADER     The Lantern Room          980  02-29-1996\r\n"
              "   3  \"QUOTE\" \\BACK\\  The Lantern Room          600  05-09-1996\r\n"
              "   4  ADA BARROW      Fen & Marsh 'n' <Mire>      7  12-31-2099\r\n"},
      {"a score wider than its head",
       TableOf({{"A B", 1, "X", 999999, "01-01-1980"}, {"C D", 2, "Y", 1, "01-02-1980"}}),
       head + "Rank  Name  BBS   Score  Date\r\n"
              "----  ----  ---  ------  ----------\r\n"
              "   1  A B   X    999999  01-01-1980\r\n"
              "   2  C D   Y         1  01-02-1980\r\n"},
      {"no standings", LeagueTable{},
       head + "Rank  Name  BBS  Score  Date\r\n"
              "----  ----  ---  -----  ----------\r\n"
              "(no league standings yet)\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLeagueBulletin(c.table), c.text) << c.what;
}

TEST_F(LeagueBulletinTest, JsonAndHtmlCarryNamesAndBbsesAsEscapedUtf8) {
  const LeagueTable table = TableOf(marked);
  EXPECT_EQ(JsonLeagueBulletin(table),
            "[\n"
            "  {\"rank\": 1, \"name\": \"ZO\xC3\xAB <B&B>\", \"bbs\": \"Heron Vale BBS\", "
            "\"score\": 980, \"date\": \"01-05-1996\"},\n"
            "  {\"rank\": 2, \"name\": \"MARSH WADER\", \"bbs\": \"The Lantern Room\", "
            "\"score\": 980, \"date\": \"02-29-1996\"},\n"
            "  {\"rank\": 3, \"name\": \"\\\"QUOTE\\\" \\\\BACK\\\\\", \"bbs\": \"The Lantern "
            "Room\", \"score\": 600, \"date\": \"05-09-1996\"},\n"
            "  {\"rank\": 4, \"name\": \"ADA BARROW\", \"bbs\": \"Fen & Marsh 'n' <Mire>\", "
            "\"score\": 7, \"date\": \"12-31-2099\"}\n"
            "]\n");

  const std::string html = HtmlLeagueBulletin(table);
  const std::string pieces[] = {
      "<title>The Fen - League Standings</title>",
      "<h1>T H E   F E N   L E A G U E   S T A N D I N G S</h1>",
      "<th class=\"number\">Rank</th><th>Name</th><th>BBS</th><th class=\"number\">Score</th>"
      "<th>Date</th>",
      "<tr><td class=\"number\">1</td><td>ZO\xC3\xAB &lt;B&amp;B&gt;</td><td>Heron Vale "
      "BBS</td><td class=\"number\">980</td><td>01-05-1996</td></tr>",
      "<tr><td class=\"number\">3</td><td>&quot;QUOTE&quot; \\BACK\\</td>",
      "<tr><td class=\"number\">4</td><td>ADA BARROW</td><td>Fen &amp; Marsh &#39;n&#39; "
      "&lt;Mire&gt;</td>",
      "</tbody>\n</table>\n</body>\n</html>\n",
  };
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    const std::size_t found = html.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
  EXPECT_EQ(html.find("<Mire>"), std::string::npos);

  EXPECT_EQ(JsonLeagueBulletin(LeagueTable{}), "[]\n");
  EXPECT_NE(HtmlLeagueBulletin(LeagueTable{})
                .find("<td class=\"empty\" colspan=\"5\">(no league standings yet)</td>"),
            std::string::npos);
}

}  // namespace
