// The sample DEZADU.CTL and the manual page that are installed with the
// door: the sample, read as it stands, leaves the session exactly as no file
// at all does (with and without switches); every keyword the reader knows is
// shown in the sample, in the --help text and in the manual page; and the
// manual page and --help describe exactly the switches, long options and
// keywords of the door's own tables, none missing and none that is not
// there.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "door/session/command_line.h"
#include "door/session/configuration.h"
#include "door/session/drop_file_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

std::string PackagingFile(std::string_view name) {
  const std::filesystem::path here(__FILE__);
  const std::filesystem::path path =
      here.parent_path().parent_path().parent_path() / "packaging" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The word stands on its own in text: no letter or digit right before or
// after it (COLOR is not found in COLOR1).
bool HasWord(std::string_view text, std::string_view word) {
  const auto isWordCharacter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || !isWordCharacter(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool endsWord = end == text.size() || !isWordCharacter(text[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The manual page as its reader sees the names: "\\-" is a dash.
std::string PageText(std::string page) {
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  return page;
}

bool IsKeywordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The words of text that are written as keywords are: capitals and digits
// alone, two or more, beginning with a capital.
std::set<std::string> KeywordsIn(std::string_view text) {
  std::set<std::string> words;
  std::string word;
  bool clean = true;  // no other character inside the word
  const auto end = [&] {
    if (clean && word.size() >= 2 && word[0] >= 'A' && word[0] <= 'Z') words.insert(word);
    word.clear();
    clean = true;
  };
  for (const char c : text) {
    if (c == ' ' || c == ',' || c == '"' || c == '\t') {
      end();
    } else {
      if (!IsKeywordCharacter(c)) clean = false;
      word += c;
    }
  }
  end();
  return words;
}

// The headings of the page's tagged paragraphs (the line after .TP) in the
// section named, without the font macro: what the page documents there.
std::vector<std::string> PageHeadings(const std::string& page, std::string_view section) {
  std::vector<std::string> headings;
  bool inSection = false;
  bool afterTp = false;
  for (const std::string& line : Lines(PageText(page))) {
    if (line.starts_with(".SH ")) inSection = line.substr(4) == section;
    if (!inSection) continue;
    if (afterTp && line.starts_with(".B")) headings.push_back(line.substr(line.find(' ') + 1));
    afterTp = line == ".TP";
  }
  return headings;
}

// The headings of the --help text's entries below the line that begins
// with the title: the part of each entry line before its description.
std::vector<std::string> HelpHeadings(const std::string& usage, std::string_view title,
                                      std::string_view until) {
  std::vector<std::string> headings;
  bool inPart = false;
  for (const std::string& line : Lines(usage)) {
    if (line.starts_with(title)) inPart = true;
    if (!until.empty() && line.starts_with(until)) inPart = false;
    if (!inPart || line.size() < 3 || line.substr(0, 2) != "  ") continue;
    std::string_view entry = std::string_view(line).substr(2);
    while (entry.starts_with(' ')) entry.remove_prefix(1);
    if (line.find_first_not_of(' ') > 4) continue;  // a description going on
    headings.emplace_back(entry.substr(0, entry.find("  ")));
  }
  return headings;
}

// The long options ("--name") and switches ("/X") named in headings.
std::set<std::string> OptionsIn(const std::vector<std::string>& headings, char lead) {
  std::set<std::string> names;
  for (const std::string& heading : headings) {
    for (std::size_t at = 0; at < heading.size(); ++at) {
      const bool starts = at == 0 || heading[at - 1] == ' ' || heading[at - 1] == '"';
      if (!starts) continue;
      if (lead == '-' && heading.compare(at, 2, "--") == 0) {
        std::size_t end = at + 2;
        while (end < heading.size() &&
               (std::isalnum(static_cast<unsigned char>(heading[end])) || heading[end] == '-')) {
          ++end;
        }
        names.insert(heading.substr(at, end - at));
      } else if (lead == '/' && heading[at] == '/' && at + 1 < heading.size() &&
                 heading[at + 1] >= 'A' && heading[at + 1] <= 'Z') {
        names.insert(heading.substr(at, 2));
      }
    }
  }
  return names;
}

class SampleConfigurationTest : public DoorFixture {
 protected:
  // The configuration read from a fresh start with this command line, its
  // fault (a missing file) reported as start-up reports it.
  DoorConfiguration ReadFresh(const std::vector<std::string>& parameters) {
    ConsoleReset();
    const ConfigurationRead read = ReadConfiguration("DEZADU.CTL", ReadCommandLine(parameters));
    ReportConfigurationFault(read);
    return read.configuration;
  }

  TempDir dir;
  ScopedWorkingDirectory inDir{dir.Path()};
};

TEST_F(SampleConfigurationTest, TheSampleReadsAsTheBuiltInDefaults) {
  const std::string sample = PackagingFile("DEZADU.CTL");
  ASSERT_FALSE(sample.empty());
  // Switches the file could override (/B, /C) and switches that only the
  // command line sets must come through the sample unchanged.
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {"/B38400", "/C2", "/N3", "/P/srv/bbs/node3", "/W", "/V", "/R"},
      {"/F"},
      {"--utf8", "--connect", "127.0.0.1:2323"},
  };
  for (const std::vector<std::string>& parameters : commandLines) {
    SCOPED_TRACE(parameters.empty() ? "no switches" : parameters.front());
    std::filesystem::remove(dir.Path() + "/DEZADU.CTL");
    const DoorConfiguration withoutFile = ReadFresh(parameters);
    // The file was missing: the door said so.
    EXPECT_EQ(ConsoleRowTrimmed(1), "ERROR: Configuration file, DEZADU.CTL, is missing!");

    dir.Write("DEZADU.CTL", sample);
    const DoorConfiguration withSample = ReadFresh(parameters);
    EXPECT_EQ(ConsoleRowTrimmed(1), "") << "the sample itself gave an error";
    EXPECT_TRUE(withSample == withoutFile) << "a line of the sample sets a member away from its "
                                              "default";
  }
}

TEST_F(SampleConfigurationTest, EveryKeywordIsInTheSampleTheHelpAndTheManualPage) {
  const std::string sample = PackagingFile("DEZADU.CTL");
  const std::string usage = UsageText("DEZADU.CTL");
  const std::string page = PackagingFile("thefen.6");
  const std::vector<std::string_view> keywords = ConfigurationKeywords();
  ASSERT_FALSE(keywords.empty());
  for (std::string_view keyword : keywords) {
    SCOPED_TRACE(std::string(keyword));
    // In the sample as a line of its own: set, or shown commented out.
    bool inSample = false;
    std::size_t start = 0;
    while (start < sample.size() && !inSample) {
      std::size_t end = sample.find('\n', start);
      if (end == std::string::npos) end = sample.size();
      std::string_view line = std::string_view(sample).substr(start, end - start);
      if (line.starts_with(';')) line.remove_prefix(1);
      inSample = line.starts_with(keyword) &&
                 (line.size() == keyword.size() || line[keyword.size()] == ' ');
      start = end + 1;
    }
    EXPECT_TRUE(inSample);
    EXPECT_TRUE(HasWord(usage, keyword));
    EXPECT_TRUE(HasWord(page, keyword));
  }
}

TEST_F(SampleConfigurationTest, TheManualPageAndTheHelpDescribeTheDoorsOwnTables) {
  const std::string page = PackagingFile("thefen.6");
  const std::string usage = UsageText("DEZADU.CTL");
  const std::string sample = PackagingFile("DEZADU.CTL");

  std::set<std::string> longOptions;
  for (const std::string& name : LongOptionNames()) longOptions.insert(name);
  std::set<std::string> switchNames;
  for (const char letter : SwitchLetters()) switchNames.insert(std::string("/") + letter);
  std::set<std::string> keywords;
  for (std::string_view keyword : ConfigurationKeywords()) keywords.emplace(keyword);
  ASSERT_GE(longOptions.size(), 8u);
  ASSERT_GE(switchNames.size(), 11u);

  // The page: switches and the session's options under OPTIONS, the quiet
  // commands under COMMANDS, keywords under CONFIGURATION.
  std::vector<std::string> optionHeadings = PageHeadings(page, "OPTIONS");
  const std::vector<std::string> commandHeadings = PageHeadings(page, "COMMANDS");
  optionHeadings.insert(optionHeadings.end(), commandHeadings.begin(), commandHeadings.end());
  EXPECT_EQ(OptionsIn(optionHeadings, '-'), longOptions) << "the page's options";
  EXPECT_EQ(OptionsIn(PageHeadings(page, "OPTIONS"), '/'), switchNames) << "the page's switches";
  std::set<std::string> pageKeywords;
  for (const std::string& heading : PageHeadings(page, "CONFIGURATION")) {
    const std::set<std::string> words = KeywordsIn(heading);
    if (!words.empty()) pageKeywords.insert(*words.begin() == "OFF" ? "STATUS" : *words.begin());
  }
  EXPECT_EQ(pageKeywords, keywords) << "the page's keywords";

  // --help: its entry lines.
  EXPECT_EQ(OptionsIn(HelpHeadings(usage, "Options:", "Keywords"), '-'), longOptions)
      << "--help's options";
  EXPECT_EQ(OptionsIn(HelpHeadings(usage, "Switches", "Options:"), '/'), switchNames)
      << "--help's switches";
  std::set<std::string> helpKeywords;
  for (const std::string& heading : HelpHeadings(usage, "Keywords", "")) {
    for (const std::string& word : KeywordsIn(heading)) helpKeywords.insert(word);
  }
  helpKeywords.erase("ON");
  EXPECT_EQ(helpKeywords, keywords) << "--help's keywords";

  // The sample: every keyword line, set or commented out ("STDIO",
  // ";STDIO"), is a keyword of the reader (a prose comment has "; " first).
  std::set<std::string> sampleKeywords;
  for (std::string line : Lines(sample)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(';')) line.erase(0, 1);
    const std::string first = line.substr(0, line.find(' '));
    if (!first.empty() && KeywordsIn(first).count(first)) sampleKeywords.insert(first);
  }
  EXPECT_EQ(sampleKeywords, keywords) << "the sample's keyword lines";
}

}  // namespace
