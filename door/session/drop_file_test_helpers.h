// What the drop-file tests share: a door fixture with a temporary drop-file
// directory and the configuration a case reads with, the stored fixture
// files, and one check of every caller member a reader gives the session, so
// a reader that gives a wrong member is caught too.
// Header-only, for the tests of this folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "door/record/door_configuration.h"
#include "door/record/door_session.h"
#include "door/session/configuration.h"
#include "door/session/drop_file_caller.h"
#include "door/session/drop_files.h"
#include "platform/local_console.h"
#include "tests/support/door_fixture.h"
#include "tests/support/screen_cells.h"
#include "tests/support/temp_dir.h"

// The stored drop files, one of each format, with a "/" at the end.
inline std::string DropFileFixtures() {
  const std::filesystem::path here(__FILE__);
  return (here.parent_path().parent_path().parent_path() / "tests" / "fixtures" / "dropfiles")
             .string() +
         "/";
}

// A drop file's text as a DOS BBS writes it: every line ended by CR LF.
inline std::string DosLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Every member a drop-file reader writes, with the value a fresh session
// holds where a reader leaves the member alone.
struct ExpectedCaller {
  std::string firstName{};
  std::string lastName{};
  int graphicsLevel = 0;
  int minutesLeft = 0;
  std::int32_t callerBaud = 0;
  int commPort = 0;
  bool localMode = false;
  int securityLevel = 0;
  int nodeNumber = 1;
  std::int32_t lockedBaud = 0;
  std::string bbsName = "The Lantern Room BBS";
  std::string sysopFirstName = "ALDER";
  std::string sysopLastName = "MOSSEL";
};

inline void ExpectCaller(const ExpectedCaller& expected) {
  const DoorSession& session = Session();
  EXPECT_EQ(session.callerFirstName.Str(), expected.firstName);
  EXPECT_EQ(session.callerLastName.Str(), expected.lastName);
  EXPECT_EQ(session.graphicsLevel, expected.graphicsLevel);
  EXPECT_EQ(session.minutesLeft, expected.minutesLeft);
  EXPECT_EQ(session.callerBaud, expected.callerBaud);
  EXPECT_EQ(session.commPort, expected.commPort);
  EXPECT_EQ(session.localMode, expected.localMode);
  EXPECT_EQ(session.securityLevel, expected.securityLevel);
  EXPECT_EQ(session.nodeNumber, expected.nodeNumber);
  EXPECT_EQ(session.lockedBaud, expected.lockedBaud);
  EXPECT_EQ(session.bbsName.Str(), expected.bbsName);
  EXPECT_EQ(session.sysopFirstName.Str(), expected.sysopFirstName);
  EXPECT_EQ(session.sysopLastName.Str(), expected.sysopLastName);
}

class DropFileTest : public DoorFixture {
 protected:
  // Reads the drop file of BBS type code from directory (ending in "/") with
  // the test's configuration, as start-up does: the configuration is the
  // session's while the file is read, and the caller is taken into it with
  // the after-steps every caller gets.
  void ReadFrom(std::uint8_t code, const std::string& directory) {
    configuration.bbsType = code;
    configuration.dropFilePath = directory;
    DoorSession session = Session();
    TakeConfiguration(session, configuration);
    UseSession(session);
    caller = ReadDropFile({configuration, firstParameter});
    TakeCaller(session, caller);
    UseSession(session);
  }
  // Writes one drop file into the temporary directory and reads it.
  void ReadWritten(std::uint8_t code, std::string_view fileName, std::string_view text) {
    dir.Write(fileName, text);
    ReadFrom(code, dir.Path() + "/");
  }
  // Starts a new case of a table with a fresh session and configuration.
  void FreshSession() {
    UseSession(DoorSession{});
    configuration = DoorConfiguration{};
    caller = DropFileCaller{};
    ConsoleReset();
  }

  // What a case reads with, and the caller the last read gave.
  DoorConfiguration configuration;
  std::string firstParameter;
  DropFileCaller caller;
  TempDir dir;
};
