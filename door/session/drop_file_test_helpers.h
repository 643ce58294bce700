// What the drop-file tests share: a door fixture with a temporary drop-file
// directory, the stored fixture files, and one check of every caller member
// a reader writes, so a reader that writes a wrong member is caught too.
// Header-only, for the tests of this folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "door/record/door_session.h"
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
  EXPECT_EQ(doorSession.callerFirstName.Str(), expected.firstName);
  EXPECT_EQ(doorSession.callerLastName.Str(), expected.lastName);
  EXPECT_EQ(doorSession.graphicsLevel, expected.graphicsLevel);
  EXPECT_EQ(doorSession.ansiCapable, expected.graphicsLevel >= 3);
  EXPECT_EQ(doorSession.minutesLeft, expected.minutesLeft);
  EXPECT_EQ(doorSession.callerBaud, expected.callerBaud);
  EXPECT_EQ(doorSession.commPort, expected.commPort);
  EXPECT_EQ(doorSession.localMode, expected.localMode);
  EXPECT_EQ(doorSession.securityLevel, expected.securityLevel);
  EXPECT_EQ(doorSession.nodeNumber, expected.nodeNumber);
  EXPECT_EQ(doorSession.lockedBaud, expected.lockedBaud);
  EXPECT_EQ(doorSession.bbsName.Str(), expected.bbsName);
  EXPECT_EQ(doorSession.sysopFirstName.Str(), expected.sysopFirstName);
  EXPECT_EQ(doorSession.sysopLastName.Str(), expected.sysopLastName);
}

class DropFileTest : public DoorFixture {
 protected:
  // Reads the drop file of BBS type code from directory (ending in "/"),
  // with the after-steps every drop file gets.
  void ReadFrom(std::uint8_t code, const std::string& directory) {
    doorSession.bbsType = code;
    doorSession.dropFilePath = directory;
    ReadDropFile();
  }
  // Writes one drop file into the temporary directory and reads it.
  void ReadWritten(std::uint8_t code, std::string_view fileName, std::string_view text) {
    dir.Write(fileName, text);
    ReadFrom(code, dir.Path() + "/");
  }
  // Starts a new case of a table with a fresh session (and the settings a
  // case makes before it reads).
  void FreshSession() {
    ResetDoorSession();
    ConsoleReset();
    doorSession.localMode = false;
  }

  TempDir dir;
};
