// Score bulletins from the built thefen as a sysop's cron job runs it: in
// the door's directory, with no drop file, no configuration and no
// terminal. The JSON is read back by Python's parser, the HTML page is
// opened in headless Chromium (a screenshot is kept under
// test-output/ScoreBulletin in the build directory).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string FixtureRecords(const std::string& name) {
  return ReadWhole(FenSourceDir() + "/tests/fixtures/records/" + name);
}

Finished Bulletin(const TempDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--scores"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(FenBinary(), all, dir.Path());
}

std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every form, to standard output and to a file: the same bytes, nothing on
// standard error, DEZADU.DAT untouched, no other file left in the directory.
TEST(ScoreBulletin, EveryFormToStandardOutputAndToAFile) {
  TempDir dir;
  const std::string records = FixtureRecords("marked_names.dat");
  dir.Write("DEZADU.DAT", records);
  for (const std::string form : {"ansi", "text", "html", "json", "JSON"}) {
    SCOPED_TRACE(form);
    const Finished toOutput = Bulletin(dir, {form});
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_EQ(toOutput.err, "");
    EXPECT_FALSE(toOutput.out.empty());
    const Finished toFile = Bulletin(dir, {form, "bulletin.out"});
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(dir.Read("bulletin.out"), toOutput.out);
    EXPECT_EQ(Bulletin(dir, {form, "-"}).out, toOutput.out);
    // Written again over the old one.
    EXPECT_EQ(Bulletin(dir, {form, "bulletin.out"}).exitCode, 0);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"DEZADU.DAT", "bulletin.out"}));
  }
  EXPECT_EQ(dir.Read("DEZADU.DAT"), records);

  // The ANSI form is CP437 (ë is 0x89); the others carry it as UTF-8.
  EXPECT_NE(Bulletin(dir, {"ansi"}).out.find("ZO\x89 <B&B>"), std::string::npos);
  EXPECT_NE(Bulletin(dir, {"text"}).out.find("ZO\x89 <B&B>"), std::string::npos);
  EXPECT_NE(Bulletin(dir, {"html"}).out.find("ZO\xC3\xAB &lt;B&amp;B&gt;"), std::string::npos);
}

// Python's own parser reads the list back: the five entries, in order, with
// the names decoded.
TEST(ScoreBulletin, JsonReadsBackThroughAJsonParser) {
  TempDir dir;
  dir.Write("DEZADU.DAT", FixtureRecords("marked_names.dat"));
  ASSERT_EQ(Bulletin(dir, {"json", "scores.json"}).exitCode, 0);
  const std::string check =
      "import json, sys\n"
      "data = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "expected = [\n"
      "  {'rank': 1, 'name': 'ZO\\u00eb <B&B>', 'score': 90, 'date': '02-29-1996'},\n"
      "  {'rank': 2, 'name': '\"QUOTE\" \\\\BACK\\\\', 'score': 60, 'date': '03-01-1996'},\n"
      "  {'rank': 3, 'name': 'ADA BARROW', 'score': 50, 'date': '01-05-1996'},\n"
      "  {'rank': 4, 'name': 'BEN CRANE', 'score': 40, 'date': '01-06-1996'},\n"
      "  {'rank': 5, 'name': 'CORA DUNN', 'score': 40, 'date': '01-07-1996'},\n"
      "]\n"
      "if data != expected:\n"
      "  print(data)\n"
      "  sys.exit(1)\n";
  const Finished parsed =
      RunProgram("/usr/bin/python3", {"-c", check, dir.File("scores.json")}, "");
  EXPECT_EQ(parsed.exitCode, 0) << parsed.out << parsed.err;

  // No DEZADU.DAT: an empty list, and the file is not created.
  TempDir empty;
  const Finished none = Bulletin(empty, {"json"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "[]\n");
  EXPECT_TRUE(Names(empty).empty());
}

TEST(ScoreBulletin, FaultsSayWhyOnOneLineAndLeaveTheFileAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool recordsAreADirectory;
    int exitCode;
    std::string message;  // standard error, after "thefen: "
  };
  const std::string usage = "; usage: thefen --scores ansi|text|html|json [FILE] [--league]\n";
  const Case cases[] = {
      {"no form", {}, false, 2, "--scores needs a form" + usage},
      {"unknown form", {"pdf", "old.txt"}, false, 2, "unknown bulletin form \"pdf\"" + usage},
      {"two files",
       {"text", "a", "b"},
       false,
       2,
       "--scores takes a form and at most one file" + usage},
      {"DEZADU.DAT unreadable",
       {"text", "old.txt"},
       true,
       1,
       "cannot read DEZADU.DAT: not a regular file\n"},
      {"FILE in a missing directory",
       {"text", "missing/new.txt"},
       false,
       1,
       "cannot write missing/new.txt: No such file or directory\n"},
      {"FILE a directory",
       {"text", "a-directory"},
       false,
       1,
       "cannot write a-directory: Is a directory\n"},
      {"FILE the record file itself, by another path",
       {"json", "./DEZADU.DAT"},
       false,
       2,
       "will not write the bulletin over DEZADU.DAT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("old.txt", "the old bulletin");
    std::filesystem::create_directory(dir.File("a-directory"));
    if (c.recordsAreADirectory) {
      std::filesystem::create_directory(dir.File("DEZADU.DAT"));
    } else {
      dir.Write("DEZADU.DAT", FixtureRecords("six_players_50_40_40_30_20_40.dat"));
    }
    const Finished run = Bulletin(dir, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, "thefen: " + c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Read("old.txt"), "the old bulletin");
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("a-directory")));
    EXPECT_EQ(Names(dir).size(), 3u);
    if (!c.recordsAreADirectory) {
      EXPECT_EQ(dir.Read("DEZADU.DAT"), FixtureRecords("six_players_50_40_40_30_20_40.dat"));
    }
  }
}

// Headless Chromium, as a person's browser, on a local page.
Finished Chromium(const std::vector<std::string>& what, const std::string& page,
                  const TempDir& profile) {
  std::vector<std::string> args = {"--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile.Path()};
  // Chromium's sandbox refuses to run as root.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  args.insert(args.end(), what.begin(), what.end());
  args.push_back("file://" + page);
  return RunProgram("/usr/bin/chromium", args, profile.Path(), 120000);
}

TEST(ScoreBulletin, HtmlPageShowsTheTableInABrowser) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/chromium")) << "tools/install-deps installs it";
  TempDir dir;
  dir.Write("DEZADU.DAT", FixtureRecords("marked_names.dat"));
  const std::filesystem::path output =
      std::filesystem::path(FenBinary()).parent_path() / "test-output" / "ScoreBulletin";
  std::filesystem::create_directories(output);
  const std::string page = (output / "scores.html").string();
  const std::string screenshot = (output / "scores.png").string();
  std::filesystem::remove(screenshot);
  ASSERT_EQ(Bulletin(dir, {"html", page}).exitCode, 0);

  TempDir profile;
  const Finished dom = Chromium({"--dump-dom"}, page, profile);
  ASSERT_EQ(dom.exitCode, 0) << dom.err;
  // The cells as the browser parsed them, row by row (text re-escaped as a
  // DOM serialises it).
  std::vector<std::string> cells;
  const std::regex cell("<t[dh][^>]*>([^<]*)</t[dh]>");
  for (auto it = std::sregex_iterator(dom.out.begin(), dom.out.end(), cell);
       it != std::sregex_iterator(); ++it) {
    cells.push_back((*it)[1]);
  }
  const std::vector<std::string> expected = {
      "Rank",       "Name",
      "Best Score", "Date",  //
      "1",          "ZO\xC3\xAB &lt;B&amp;B&gt;",
      "90",         "02-29-1996",  //
      "2",          "\"QUOTE\" \\BACK\\",
      "60",         "03-01-1996",  //
      "3",          "ADA BARROW",
      "50",         "01-05-1996",  //
      "4",          "BEN CRANE",
      "40",         "01-06-1996",  //
      "5",          "CORA DUNN",
      "40",         "01-07-1996",  //
  };
  EXPECT_EQ(cells, expected) << dom.out;
  EXPECT_NE(dom.out.find("<h1>T H E   F E N   H I G H   S C O R E S</h1>"), std::string::npos);

  TempDir profile2;
  const Finished shot =
      Chromium({"--screenshot=" + screenshot, "--window-size=800,400"}, page, profile2);
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  const std::string png = ReadWhole(screenshot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // IHDR: width and height, big-endian, at bytes 16 and 20.
  auto number = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(number(16), 800);
  EXPECT_EQ(number(20), 400);
}

}  // namespace

namespace {

// The league's bulletin (--league) from the hand-written LEAGUE.DAT of
// tests/fixtures/league: three BBSes, twelve entries, ties within and across
// BBSes and at the tenth place. The door's directory is a league member's,
// with LEAGUE in its DEZADU.CTL.
void LayLeagueDirectory(const TempDir& dir, const std::string& leagueFile) {
  dir.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\nBBSNAME The Lantern Room\r\nLEAGUE FENNET 2\r\n");
  dir.Write("DEZADU.DAT", FixtureRecords("six_players_50_40_40_30_20_40.dat"));
  if (!leagueFile.empty()) {
    dir.Write("LEAGUE.DAT", ReadWhole(FenSourceDir() + "/tests/fixtures/league/" + leagueFile));
  }
}

TEST(ScoreBulletin, LeagueFormsShowTheTenBestAcrossTheLeague) {
  TempDir dir;
  LayLeagueDirectory(dir, "three_bbses.dat");
  const std::string league = dir.Read("LEAGUE.DAT");
  // Best first; equal scores in the file's order, BBS by BBS; the second 100
  // of the third BBS and the 90 stay out.
  const std::string json =
      "[\n"
      "  {\"rank\": 1, \"name\": \"GUS HERON\", \"bbs\": \"Reed Bank\", \"score\": 999, "
      "\"date\": \"12-31-2099\"},\n"
      "  {\"rank\": 2, \"name\": \"ADA BARROW\", \"bbs\": \"Heron Vale BBS\", \"score\": 980, "
      "\"date\": \"01-05-1996\"},\n"
      "  {\"rank\": 3, \"name\": \"MARSH WADER\", \"bbs\": \"The Lantern Room\", \"score\": 980, "
      "\"date\": \"02-29-1996\"},\n"
      "  {\"rank\": 4, \"name\": \"BEN CRANE\", \"bbs\": \"Heron Vale BBS\", \"score\": 600, "
      "\"date\": \"02-06-1996\"},\n"
      "  {\"rank\": 5, \"name\": \"\\\"QUOTE\\\" \\\\BACK\\\\\", \"bbs\": \"The Lantern Room\", "
      "\"score\": 600, \"date\": \"05-09-1996\"},\n"
      "  {\"rank\": 6, \"name\": \"ZO\xC3\xAB <B&B>\", \"bbs\": \"Heron Vale BBS\", \"score\": "
      "450, "
      "\"date\": \"03-07-1996\"},\n"
      "  {\"rank\": 7, \"name\": \"HAL IBIS\", \"bbs\": \"Reed Bank\", \"score\": 450, "
      "\"date\": \"01-01-1980\"},\n"
      "  {\"rank\": 8, \"name\": \"CORA DUNN\", \"bbs\": \"Heron Vale BBS\", \"score\": 100, "
      "\"date\": \"04-08-1996\"},\n"
      "  {\"rank\": 9, \"name\": \"DAN EGRET\", \"bbs\": \"The Lantern Room\", \"score\": 100, "
      "\"date\": \"06-10-1996\"},\n"
      "  {\"rank\": 10, \"name\": \"IDA JAY\", \"bbs\": \"Reed Bank\", \"score\": 100, "
      "\"date\": \"08-12-1996\"}\n"
      "]\n";
  const Finished run = Bulletin(dir, {"json", "--league"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, json);
  // --league anywhere after --scores, in any case; to a file as well.
  EXPECT_EQ(Bulletin(dir, {"--LEAGUE", "json"}).out, json);
  ASSERT_EQ(Bulletin(dir, {"json", "league.json", "--league"}).exitCode, 0);
  EXPECT_EQ(dir.Read("league.json"), json);

  // Python's parser reads the same list: the keys and their order.
  const std::string check =
      "import json, sys\n"
      "data = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "keys = [list(entry) for entry in data]\n"
      "ok = len(data) == 10 and all(k == ['rank', 'name', 'bbs', 'score', 'date'] for k in keys)\n"
      "ok = ok and [e['rank'] for e in data] == list(range(1, 11))\n"
      "ok = ok and data[5]['name'] == 'ZO\\u00eb <B&B>'\n"
      "sys.exit(0 if ok else 1)\n";
  const Finished parsed =
      RunProgram("/usr/bin/python3", {"-c", check, dir.File("league.json")}, "");
  EXPECT_EQ(parsed.exitCode, 0) << parsed.out << parsed.err;

  // The text form: CP437 as stored, a BBS column; the ANSI form is CP437 too.
  const std::string text = Bulletin(dir, {"text", "--league"}).out;
  EXPECT_NE(text.find("   1  GUS HERON       Reed Bank           999  12-31-2099\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("   6  ZO\x89 <B&B>       Heron Vale BBS      450  03-07-1996\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(Bulletin(dir, {"ansi", "--league"}).out.find("ZO\x89 <B&B>"), std::string::npos);
  EXPECT_EQ(dir.Read("LEAGUE.DAT"), league);
}

TEST(ScoreBulletin, ALeagueFileThatFailsItsChecksIsAFault) {
  TempDir dir;
  LayLeagueDirectory(dir, "three_bbses_bad_checksum.dat");
  dir.Write("old.json", "the old bulletin");
  const Finished run = Bulletin(dir, {"json", "old.json", "--league"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("thefen: cannot read the league standings: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(dir.Read("old.json"), "the old bulletin");
}

TEST(ScoreBulletin, LeagueBulletinWithoutALeagueFileAndNeverOverIt) {
  TempDir dir;
  LayLeagueDirectory(dir, "");
  // No league file yet: an empty table, and no file is made.
  const Finished none = Bulletin(dir, {"json", "--league"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "[]\n");
  EXPECT_NE(Bulletin(dir, {"text", "--league"}).out.find("(no league standings yet)\r\n"),
            std::string::npos);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"DEZADU.CTL", "DEZADU.DAT"}));

  // A bulletin renamed over LEAGUE.DAT would lose the league's standings,
  // with --league or without.
  dir.Write("LEAGUE.DAT", "standings");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"json", "./LEAGUE.DAT", "--league"}, {"text", "LEAGUE.DAT"}}) {
    const Finished over = Bulletin(dir, args);
    EXPECT_EQ(over.exitCode, 2);
    EXPECT_EQ(over.err, "thefen: will not write the bulletin over LEAGUE.DAT\n");
  }
  EXPECT_EQ(dir.Read("LEAGUE.DAT"), "standings");
}

}  // namespace
