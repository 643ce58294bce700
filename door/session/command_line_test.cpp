// The command line of the quiet commands (--scores, --league-out,
// --league-in): their values, the switches around them in any order, and
// the command lines the door refuses before reading anything.
#include "door/session/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct QuietCase {
  const char* what;
  std::vector<std::string> parameters;
  QuietCommand command;
  std::vector<std::string> values;
  std::vector<std::string> bareWords;
  std::string suffix;
  bool league;
  std::string problem;
};

const QuietCase quietCases[] = {
    {"a switch after the command",
     {"--league-out", "/M2"},
     QuietCommand::leagueOut,
     {},
     {},
     "2",
     false,
     ""},
    {"a switch before it",
     {"-m2", "--league-out"},
     QuietCommand::leagueOut,
     {},
     {},
     "2",
     false,
     ""},
    {"a directory that begins with a slash is the value, not /V",
     {"--league-in", "/var/spool/ftn/inb", "/M3"},
     QuietCommand::leagueIn,
     {"/var/spool/ftn/inb"},
     {},
     "3",
     false,
     ""},
    {"the value after =",
     {"/M2", "--LEAGUE-IN=inb"},
     QuietCommand::leagueIn,
     {"inb"},
     {},
     "2",
     false,
     ""},
    {"a long option between the command and its value",
     {"--league-in", "--utf8", "inb"},
     QuietCommand::leagueIn,
     {"inb"},
     {},
     "",
     false,
     ""},
    {"a file that begins with a slash, then a switch",
     {"--scores", "html", "/var/www/fen.html", "/M2", "/N3"},
     QuietCommand::scores,
     {"html", "/var/www/fen.html"},
     {},
     "2",
     false,
     ""},
    {"--league anywhere, the form after it",
     {"--scores", "--LEAGUE", "json"},
     QuietCommand::scores,
     {"json"},
     {},
     "",
     true,
     ""},
    {"--league before the command",
     {"--league", "/M2", "--scores=text", "-"},
     QuietCommand::scores,
     {"text", "-"},
     {},
     "2",
     true,
     ""},
    {"a word past the values is left over",
     {"--scores", "text", "a", "b"},
     QuietCommand::scores,
     {"text", "a"},
     {"b"},
     "",
     false,
     ""},
    {"a word before the command is left over, not a value",
     {"3", "--league-out"},
     QuietCommand::leagueOut,
     {},
     {"3"},
     "",
     false,
     ""},
    {"--league-out takes no value from the next word",
     {"--league-out", "inb"},
     QuietCommand::leagueOut,
     {},
     {"inb"},
     "",
     false,
     ""},
    {"two commands",
     {"--scores", "text", "--League-Out"},
     QuietCommand::scores,
     {"text"},
     {},
     "",
     false,
     "--scores and --League-Out cannot go together"},
    {"--league without --scores",
     {"--league-out", "--league"},
     QuietCommand::leagueOut,
     {},
     {},
     "",
     true,
     "--league goes only with --scores"},
    {"--league in a session",
     {"/N2", "--league"},
     QuietCommand::none,
     {},
     {},
     "",
     true,
     "--league goes only with --scores"},
    {"a session's bare number", {"3", "/N2"}, QuietCommand::none, {}, {"3"}, "", false, ""},
};

TEST(CommandLine, QuietCommandsTakeTheirValuesAndSwitchesInAnyOrder) {
  for (const QuietCase& c : quietCases) {
    SCOPED_TRACE(c.what);
    const CommandLine commandLine = ReadCommandLine(c.parameters);
    EXPECT_EQ(commandLine.quietCommand, c.command);
    EXPECT_EQ(commandLine.commandValues, c.values);
    EXPECT_EQ(commandLine.bareWords, c.bareWords);
    EXPECT_EQ(commandLine.configSuffix, c.suffix);
    EXPECT_EQ(commandLine.leagueWanted, c.league);
    EXPECT_EQ(commandLine.problem, c.problem);
    EXPECT_EQ(commandLine.unknownOption, "");
    // A problem is refused with exit code 2 and runs no command.
    EXPECT_EQ(RefusalText(commandLine).empty(), c.problem.empty());
    EXPECT_EQ(RunsQuietCommand(commandLine), c.command != QuietCommand::none && c.problem.empty());
  }
}

TEST(CommandLine, HelpVersionAndUnknownOptionsComeBeforeAQuietCommand) {
  const struct {
    std::vector<std::string> parameters;
    std::string refusal;
  } cases[] = {
      {{"--league-out", "--help"}, ""},
      {{"--version", "--scores", "text"}, ""},
      {{"--league-in", "inb", "--no-such"},
       "thefen: unknown option --no-such (thefen --help lists the options)\n"},
      // The unknown option is named first, whatever else is wrong.
      {{"--scores", "--league-out", "--toad"},
       "thefen: unknown option --toad (thefen --help lists the options)\n"},
      {{"--scores", "text", "--league-in", "x"},
       "thefen: --scores and --league-in cannot go together (thefen --help lists the "
       "options)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.front());
    const CommandLine commandLine = ReadCommandLine(c.parameters);
    EXPECT_NE(commandLine.quietCommand, QuietCommand::none);
    EXPECT_FALSE(RunsQuietCommand(commandLine));
    EXPECT_EQ(RefusalText(commandLine), c.refusal);
  }
}

}  // namespace
