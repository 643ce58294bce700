// Score bulletins: the table read from DEZADU.DAT as a reader beside the
// nodes reads it, and its four forms against the high-score screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "game/bulletin/bulletin_forms.h"
#include "game/records/bulletin_table.h"
#include "game/records/high_scores.h"
#include "game/records/player_file.h"
#include "platform/colours.h"
#include "platform/local_console.h"
#include "tests/support/shell_fixture.h"

namespace {

class BulletinTest : public ShellFixture {
 protected:
  TopScoreTable Table() {
    TopScoreTable table;
    std::string problem;
    EXPECT_TRUE(LoadBulletinTable(table, problem)) << problem;
    return table;
  }
};

// The ANSI bulletin is the door's high-score screen: the bytes, shown by an
// independent terminal, give the cells the door draws on rows 1 to 23; row
// 24, where the door asks for ENTER, is left to the BBS's own pause.
TEST_F(BulletinTest, AnsiFormShowsTheHighScoreScreensCells) {
  struct Case {
    const char* what;
    std::string records;
  };
  const Case cases[] = {
      {"ties in file order", FixtureRecords("six_players_50_40_40_30_20_40.dat")},
      {"a later equal fifth stays out", FixtureRecords("six_players_10_20_30_40_50_10.dat")},
      {"one of three has a score", FixtureRecords("zero_and_negative_scores.dat")},
      {"torn last append", FixtureRecords("torn_tail.dat")},
      {"no scores", ""},
      {"long names and scores",
       RecordBytes(std::string(30, 'F'), std::string(30, 'L'), 1, 1234567890, "03-07-1996") +
           RecordBytes("RUTH", "", 1, 123, "12-01-1995")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(c.records);
    line.TakeSent();
    const std::string bulletin = AnsiBulletin(Table());
    EXPECT_EQ(line.TakeSent(), "") << "the bulletin reached the caller's line";

    // A terminal that the BBS left in other colours shows the same.
    CallerScreen shown;
    shown.Feed("\x1b[1;33;44mBBS menu text");
    shown.Feed(bulletin);
    line.Feed("\r");
    ShowHighScores(out, keys, Session());
    EXPECT_TRUE(shown.AgreesWithLocalConsole(23));
    for (int x = 1; x <= 80; ++x) {
      const CallerCell cell = shown.Cell(x, 24);
      ASSERT_TRUE(cell.character == U' ' && cell.back == 0) << "column " << x << " of row 24";
    }
    EXPECT_EQ(shown.CursorX(), 1);
    EXPECT_EQ(shown.CursorY(), 12);
    // What follows the bulletin is light grey on black.
    shown.Feed("next");
    EXPECT_EQ(shown.Cell(1, 12).fore, 7);
    EXPECT_EQ(shown.Cell(1, 12).back, 0);
  }
}

// A bulletin drawn while a session runs is drawn apart from it: the caller's
// line, the local console and the door's colour cache stay as they were, and
// its bytes are CP437 even when the caller's line takes UTF-8.
TEST_F(BulletinTest, AnsiFormLeavesTheSessionAlone) {
  Store(RecordBytes("ZO\x89", "WREN", 1, 70, "01-05-1996"));
  out.SetEncoding(LineEncoding::utf8);
  SetColours(out, colour::yellow, colour::blue);
  MoveCursor(out, 5, 7);
  WriteText(out, "game");
  line.TakeSent();
  const LocalConsole before = localConsole;

  const std::string bulletin = AnsiBulletin(Table());
  EXPECT_NE(bulletin.find("ZO\x89 WREN"), std::string::npos);
  EXPECT_EQ(line.sent, "");
  EXPECT_EQ(localConsole.cells, before.cells);
  EXPECT_EQ(localConsole.attribute, before.attribute);
  EXPECT_EQ(localConsole.cursorX, before.cursorX);
  EXPECT_EQ(localConsole.cursorY, before.cursorY);
  // The caller's terminal still shows yellow on blue: nothing to send.
  SetColours(out, colour::yellow, colour::blue);
  EXPECT_EQ(line.TakeSent(), "");
  WriteText(out, "\x89");
  EXPECT_EQ(line.TakeSent(), "\xC3\xAB");
}

TEST_F(BulletinTest, AnsiFormPicksOutNoCaller) {
  Store(FixtureRecords("six_players_50_40_40_30_20_40.dat"));
  ChangeSession([&](DoorSession& s) {
    s.callerFirstName = "CORA";  // third in the table
    s.callerLastName = "DUNN";
  });
  CallerScreen shown;
  shown.Feed(AnsiBulletin(Table()));
  for (int y = 6; y <= 10; ++y) {
    for (int x : {14, 20, 46, 54, 59}) EXPECT_EQ(shown.Cell(x, y).fore, 7) << x << "," << y;
  }
}

TEST_F(BulletinTest, TextFormListsTheTableInAlignedColumns) {
  const std::string head =
      "T H E   F E N   H I G H   S C O R E S\r\n"
      "\r\n";
  struct Case {
    const char* what;
    std::string records;
    std::string text;
  };
  const Case cases[] = {
      {"ties in file order, the 20 left out", FixtureRecords("six_players_50_40_40_30_20_40.dat"),
       head + "Rank  Name        Best Score  Date\r\n"
              "----  ----------  ----------  ----------\r\n"
              "   1  ADA BARROW          50  01-05-1996\r\n"
              "   2  BEN CRANE           40  01-06-1996\r\n"
              "   3  CORA DUNN           40  01-07-1996\r\n"
              "   4  FAY GANNET          40  01-10-1996\r\n"
              "   5  DAN EGRET           30  01-08-1996\r\n"},
      {"the later 10 stays out", FixtureRecords("six_players_10_20_30_40_50_10.dat"),
       head + "Rank  Name       Best Score  Date\r\n"
              "----  ---------  ----------  ----------\r\n"
              "   1  KAY LARK           50  02-05-1996\r\n"
              "   2  JON KITE           40  02-04-1996\r\n"
              "   3  IDA JAY            30  02-03-1996\r\n"
              "   4  HAL IBIS           20  02-02-1996\r\n"
              "   5  GUS HERON          10  02-01-1996\r\n"},
      {"zero and negative bests left out", FixtureRecords("zero_and_negative_scores.dat"),
       head + "Rank  Name      Best Score  Date\r\n"
              "----  --------  ----------  ----------\r\n"
              "   1  VIC WREN           7  03-05-1996\r\n"},
      {"no scores", "",
       head + "Rank  Name  Best Score  Date\r\n"
              "----  ----  ----------  ----------\r\n"
              "(no scores yet)\r\n"},
      // CP437 bytes as stored; the widest name sets the column; a score of
      // ten digits fills its column; an empty date leaves no blanks behind.
      {"CP437 name, widest score, no date",
       RecordBytes("ZO\x89", "\x8E\x94", 1, 2147483647, "") +
           RecordBytes("A", "B", 1, 5, "01-01-2000"),
       head + "Rank  Name    Best Score  Date\r\n"
              "----  ------  ----------  ----------\r\n"
              "   1  ZO\x89 \x8E\x94  2147483647\r\n"
              "   2  A B              5  01-01-2000\r\n"},
  };
  for (const Case& c : cases) {
    Store(c.records);
    EXPECT_EQ(TextBulletin(Table()), c.text) << c.what;
  }
}

// Names are CP437 and may hold any byte: the UTF-8 forms carry them as
// their glyphs, escaped for HTML and JSON.
TEST_F(BulletinTest, HtmlAndJsonCarryNamesAsEscapedUtf8) {
  Store(FixtureRecords("marked_names.dat"));
  const TopScoreTable table = Table();

  EXPECT_EQ(JsonBulletin(table),
            "[\n"
            "  {\"rank\": 1, \"name\": \"ZO\xC3\xAB <B&B>\", \"score\": 90, \"date\": "
            "\"02-29-1996\"},\n"
            "  {\"rank\": 2, \"name\": \"\\\"QUOTE\\\" \\\\BACK\\\\\", \"score\": 60, \"date\": "
            "\"03-01-1996\"},\n"
            "  {\"rank\": 3, \"name\": \"ADA BARROW\", \"score\": 50, \"date\": \"01-05-1996\"},\n"
            "  {\"rank\": 4, \"name\": \"BEN CRANE\", \"score\": 40, \"date\": \"01-06-1996\"},\n"
            "  {\"rank\": 5, \"name\": \"CORA DUNN\", \"score\": 40, \"date\": \"01-07-1996\"}\n"
            "]\n");

  const std::string html = HtmlBulletin(table);
  const std::string rows[] = {
      "<td class=\"number\">1</td><td>ZO\xC3\xAB &lt;B&amp;B&gt;</td><td "
      "class=\"number\">90</td><td>02-29-1996</td>",
      "<td class=\"number\">2</td><td>&quot;QUOTE&quot; \\BACK\\</td><td "
      "class=\"number\">60</td><td>03-01-1996</td>",
      "<td class=\"number\">5</td><td>CORA DUNN</td>",
  };
  std::size_t at = 0;
  for (const std::string& row : rows) {
    const std::size_t found = html.find(row, at);
    ASSERT_NE(found, std::string::npos) << row;
    at = found;
  }
  EXPECT_EQ(html.find("<B&B>"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* external : {"src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(external), std::string::npos) << external;
  }

  std::filesystem::remove(dir.File("DEZADU.DAT"));
  const TopScoreTable empty = Table();
  EXPECT_EQ(JsonBulletin(empty), "[]\n");
  EXPECT_NE(HtmlBulletin(empty).find(">(no scores yet)</td>"), std::string::npos);
}

TEST_F(BulletinTest, ReadsWholeRecordsAndTellsAFileItCannotReadFromNone) {
  struct Case {
    const char* what;
    void (*lay)(const TempDir&);
    bool ok;
    int entries;
    std::string problem;
  };
  const Case cases[] = {
      {"no file", [](const TempDir&) {}, true, 0, ""},
      {"name in lower case",
       [](const TempDir& d) { d.Write("dezadu.dat", FixtureRecords("torn_tail.dat")); }, true, 2,
       ""},
      {"torn last record left out",
       [](const TempDir& d) { d.Write("DEZADU.DAT", FixtureRecords("torn_tail.dat")); }, true, 2,
       ""},
      {"a directory", [](const TempDir& d) { mkdir(d.File("DEZADU.DAT").c_str(), 0755); }, false, 0,
       "DEZADU.DAT: not a regular file"},
      // Opening a FIFO for reading would wait for a writer; it must not.
      {"a FIFO", [](const TempDir& d) { mkfifo(d.File("DEZADU.DAT").c_str(), 0644); }, false, 0,
       "DEZADU.DAT: not a regular file"},
  };
  for (const Case& c : cases) {
    TempDir here;
    ScopedWorkingDirectory inHere(here.Path());
    c.lay(here);
    TopScoreTable table;
    table.entryCount = 3;  // left from an earlier use
    std::string problem;
    EXPECT_EQ(LoadBulletinTable(table, problem), c.ok) << c.what;
    EXPECT_EQ(table.entryCount, c.entries) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
  }
  // The reader never makes the file.
  EXPECT_FALSE(std::filesystem::exists(dir.File("DEZADU.DAT")));
}

// Player number k of the writer below: names P<k> N<k> (or Q<k> N<k> for a
// record rewritten in place), best score 10 k, date D<k>.
std::string WriterRecord(char letter, int k) {
  return RecordBytes(std::string(1, letter) + std::to_string(k), "N" + std::to_string(k), 1, 10 * k,
                     "D" + std::to_string(k));
}

// Another node's process: under the door's exclusive lock it appends a
// record and rewrites another in place, each in two writes with a pause
// between, as a node's change looks while it is under way; then it lets the
// lock go for a while.
[[noreturn]] void RunWriter(int rounds) {
  try {
    for (int k = 1; k <= rounds; ++k) {
      RecordFile file;
      if (OpenPlayerFile(file, true) != PlayerFileOpening::open) _exit(3);
      const std::int64_t count = WholePlayerRecords(file);
      const std::string added = WriterRecord('P', k);
      const std::string rewritten = WriterRecord('Q', rounds + k);
      const std::int64_t end = count * 83;
      const std::int64_t replaced = (k * 7 % (count + 1)) * 83;
      auto put = [&file](std::int64_t at, const std::string& bytes, std::size_t from,
                         std::size_t n) {
        if (RecordFileWrite(file, at + static_cast<std::int64_t>(from), bytes.data() + from, n) !=
            0) {
          _exit(4);
        }
      };
      put(end, added, 0, 40);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      put(end, added, 40, 43);
      put(replaced, rewritten, 0, 62);  // the names first
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      put(replaced, rewritten, 62, 21);  // then the count, score and date
      ClosePlayerFile(file);
      // Nodes save now and then, not back to back.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  } catch (...) {
    _exit(5);
  }
  _exit(0);
}

// Whether an entry is one whole record of the writer: its name, score and
// date all name the same k.
bool WholeEntry(const TopScoreTable& table, int i) {
  const std::string name(table.entryNames[i].View());
  const std::string date(table.entryDates[i].View());
  if (name.size() < 4 || (name[0] != 'P' && name[0] != 'Q') || date.size() < 2) return false;
  const std::string k = date.substr(1);
  return name == name.substr(0, 1) + k + " N" + k && table.entryScores[i] == 10 * std::stoi(k);
}

TEST_F(BulletinTest, ANodeWritingMeanwhileNeverShowsHalfAChange) {
  Store("");
  const int rounds = 300;
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) RunWriter(rounds);

  int status = 0;
  int scans = 0;
  std::set<std::int32_t> topScoresSeen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(writer, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(writer, SIGKILL);
      waitpid(writer, &status, 0);
      FAIL() << "the writer did not finish";
    }
    TopScoreTable table;
    std::string problem;
    ASSERT_TRUE(LoadBulletinTable(table, problem)) << problem;
    ++scans;
    for (int i = 1; i <= table.entryCount; ++i) {
      ASSERT_TRUE(WholeEntry(table, i))
          << "scan " << scans << ", entry " << i << ": " << table.entryNames[i].View() << " "
          << table.entryScores[i] << " " << table.entryDates[i].View();
      if (i > 1) {
        ASSERT_LE(table.entryScores[i], table.entryScores[i - 1]);
      }
    }
    if (table.entryCount > 0) topScoresSeen.insert(table.entryScores[1]);
    // Lets the writer take its lock between two scans.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  // The scans saw the table change while the writer ran.
  EXPECT_GT(topScoresSeen.size(), 10u) << scans << " scans";
  EXPECT_EQ(Table().entryCount, 5);
  EXPECT_EQ(StoredRecords().size(), 83u * rounds);
}

}  // namespace
