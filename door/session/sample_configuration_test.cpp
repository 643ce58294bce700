// The sample DEZADU.CTL and the manual page that are installed with the
// door: the sample, read as it stands, leaves the session exactly as no file
// at all does (with and without switches), and every keyword the reader
// knows is shown in the sample, in the --help text and in the manual page.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "door/session/command_line.h"
#include "door/session/configuration.h"
#include "door/session/drop_file_test_helpers.h"
#include "platform/program_parameters.h"
#include "serial/serial_port.h"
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

class SampleConfigurationTest : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    keepPortOnExit = false;
  }
  void TearDown() override {
    SetProgramParameters(std::vector<std::string>{});
    keepPortOnExit = false;
    DoorFixture::TearDown();
  }
  // The session and the serial component's keep-open flag after reading the
  // configuration from a fresh start with this command line.
  std::pair<DoorSession, bool> ReadFresh(const std::vector<std::string>& parameters) {
    ResetDoorSession();
    ConsoleReset();
    keepPortOnExit = false;
    SetProgramParameters(parameters);
    ReadConfiguration("DEZADU.CTL");
    return {doorSession, keepPortOnExit};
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
    const auto [withoutFile, keepWithoutFile] = ReadFresh(parameters);
    // The file was missing: the door said so.
    EXPECT_EQ(ConsoleRowTrimmed(1), "ERROR: Configuration file, DEZADU.CTL, is missing!");

    dir.Write("DEZADU.CTL", sample);
    const auto [withSample, keepWithSample] = ReadFresh(parameters);
    EXPECT_EQ(ConsoleRowTrimmed(1), "") << "the sample itself gave an error";
    EXPECT_TRUE(withSample == withoutFile) << "a line of the sample sets a member away from its "
                                              "default";
    EXPECT_EQ(keepWithSample, keepWithoutFile);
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

}  // namespace
