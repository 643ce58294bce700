// The local logon: the box and the question on the local console, the name
// rules for what is typed, the node from a bare first parameter, and the
// fixed local values with the maxTime cap of the drop-file after-steps.

#include "door/session/local_logon.h"

#include <string>
#include <vector>

#include "door/record/bbs_type.h"
#include "door/session/command_line.h"
#include "door/session/drop_file_test_helpers.h"

namespace {

class LocalLogonTest : public DropFileTest {
 protected:
  // The local logon as start-up runs it: with the test's configuration and
  // first parameter, its caller taken into the session.
  void Logon() { ReadFrom(CodeOf(BbsType::localLogon), ""); }
};

struct NameCase {
  const char* what;
  const char* typed;  // keys, Enter as CR
  const char* firstName;
  const char* lastName;
  bool askedForLastName;
};

const NameCase nameCases[] = {
    {"Enter alone logs on as the sysop", "\r", "ALDER", "MOSSEL", false},
    {"two words", "wren halloway\r", "WREN", "HALLOWAY", false},
    {"one word asks for the last name", "wren\rhalloway\r", "WREN", "HALLOWAY", true},
    {"one word and a space asks as well", "Wren \rHalloway\r", "WREN", "HALLOWAY", true},
    {"an empty answer leaves the last name empty", "wren\r\r", "WREN", "", true},
    {"three words run the last two together", "wren van halloway\r", "WREN", "VANHALLOWAY", false},
    {"several spaces between the words", "wren   halloway\r", "WREN", "HALLOWAY", false},
    {"typing mistakes are erased", "wrx\bEn hal\x7floway\r", "WREN", "HALOWAY", false},
};

TEST_F(LocalLogonTest, TheNameRules) {
  for (const NameCase& c : nameCases) {
    SCOPED_TRACE(c.what);
    FreshSession();
    LocalKeyboardClear();
    LocalKeyboardFeed(c.typed);
    Logon();
    EXPECT_EQ(Session().callerFirstName.Str(), c.firstName);
    EXPECT_EQ(Session().callerLastName.Str(), c.lastName);
    EXPECT_EQ(ConsoleRowReading("Please enter your last name:") != 0, c.askedForLastName);
    EXPECT_FALSE(LocalCodeQueued());  // every key typed was read
  }
}

TEST_F(LocalLogonTest, TheScreenIsTheBoxAndTheQuestion) {
  configuration.sysopFirstName = "Heron";
  configuration.sysopLastName = "Vale";
  LocalKeyboardFeed("wren\rhalloway\r");
  Logon();
  const std::string rule(31, '\xC4');
  EXPECT_EQ(ConsoleRowTrimmed(1), "");
  EXPECT_EQ(ConsoleRowTrimmed(2), "\xDA" + rule + "\xBF");
  EXPECT_EQ(ConsoleRowTrimmed(3), "\xB3          Local Logon          \xB3");
  EXPECT_EQ(ConsoleRowTrimmed(4), "\xC0" + rule + "\xD9");
  EXPECT_EQ(ConsoleRowTrimmed(5), "");
  EXPECT_EQ(ConsoleRowTrimmed(6), "Please enter your name below (or leave blank for Heron Vale):");
  EXPECT_EQ(ConsoleRowTrimmed(7), ">wren");
  EXPECT_EQ(ConsoleRowTrimmed(8), "Please enter your last name:");
  EXPECT_EQ(ConsoleRowTrimmed(9), ">halloway");
  // Nothing of it goes to the caller's line.
  EXPECT_TRUE(line.sent.empty());
}

TEST_F(LocalLogonTest, EnterAloneTakesTheSysopsNamesInUpperCase) {
  configuration.sysopFirstName = "Heron";
  configuration.sysopLastName = "van Vale";
  LocalKeyboardFeed("\r");
  Logon();
  EXPECT_EQ(Session().callerFirstName.Str(), "HERON");
  EXPECT_EQ(Session().callerLastName.Str(), "VAN VALE");
}

TEST_F(LocalLogonTest, TheSessionGetsItsFixedLocalValues) {
  ASSERT_FALSE(Session().localMode);
  LocalKeyboardFeed("wren halloway\r");
  Logon();
  EXPECT_TRUE(Session().localMode);
  EXPECT_EQ(Session().graphicsLevel, 3);
  EXPECT_EQ(Session().minutesLeft, 120);
  EXPECT_EQ(Session().securityLevel, 255);
}

TEST_F(LocalLogonTest, ABareNumberFirstGivesTheNode) {
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"3"}, 3},   {{"3", "/L"}, 3}, {{"/N2", "3"}, 1},  // only the first parameter counts
      {{"/N3"}, 1},                                       // a switch is the configuration reader's
      {{"0"}, 1},   {{"-4"}, 1},      {{"300"}, 44},      // cut to 8 bits
      {{"3 "}, 1},                                        // not entirely a number
      {{}, 1},
  };
  for (const auto& [parameters, node] : cases) {
    SCOPED_TRACE(parameters.empty() ? "none" : parameters.front());
    FreshSession();
    firstParameter = ReadCommandLine(parameters).firstParameter;
    LocalKeyboardFeed("\r");
    Logon();
    EXPECT_EQ(Session().nodeNumber, node);
  }
}

TEST_F(LocalLogonTest, ThroughTheDropFileReaderTheTimeIsCappedByMaxTime) {
  configuration.maxTime = 60;
  LocalKeyboardFeed("wren halloway\r");
  Logon();
  EXPECT_EQ(Session().minutesLeft, 60);
  EXPECT_EQ(Session().callerFirstName.Str(), "WREN");
}

}  // namespace
