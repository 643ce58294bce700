// The text drop-file parsers on lines alone: the port, speed and graphics
// lines whose reading has a catch, what a format leaves unset, and that
// taking a caller into a session leaves the members a format does not name as
// they were.

#include "door/session/text_drop_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "door/record/door_session.h"
#include "door/session/drop_file_caller.h"
#include "door/session/pcboard.h"

namespace {

// Lines whose numbered ones hold the given texts and whose others, up to the
// last one given, are empty.
DropFileLines NumberedLines(const std::map<int, std::string>& texts) {
  DropFileLines lines(texts.empty() ? 0 : static_cast<std::size_t>(texts.rbegin()->first));
  for (const auto& [number, text] : texts) lines[static_cast<std::size_t>(number) - 1] = text;
  return lines;
}

TEST(TextDropFileParsers, DorinfoPortAndSpeedLines) {
  const struct {
    const char* portLine;
    const char* speedLine;
    std::int32_t baud;
    int port;
    bool local;
  } cases[] = {
      {"COM2", "38400 BAUD,N,8,1", 38400, 2, false},
      {"COM1", "19200 baud,N,8,1", 19200, 1, false},  // upper-cased before the search
      {"COM1", " 9600 BAUD,N,8,1", 9600, 1, false},   // one leading blank dropped
      {"COM1", "LOCAL", 0, 1, true},
      {"COM1", "0 BAUD,N,8,1", 0, 1, true},        // speed 0 is local
      {"COM1", "2400BAUD", 240, 1, false},         // the character before BAUD always goes
      {"COM0", "2400 BAUD,N,8,1", 2400, 0, true},  // port 0 is local
      {"COM", "2400 BAUD,N,8,1", 2400, 0, true},   // no fourth character: no port
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.portLine) + " / " + c.speedLine);
    const DropFileCaller caller = ParseDorinfo(
        NumberedLines({{4, c.portLine}, {5, c.speedLine}, {7, "A"}, {10, " 1"}}), false);
    EXPECT_EQ(caller.baud, c.baud);
    EXPECT_EQ(caller.commPort, c.port);
    EXPECT_EQ(caller.local, c.local);
  }
}

TEST(TextDropFileParsers, DoorSysPortAndGraphicsLines) {
  const struct {
    const char* portLine;
    const char* graphicsLine;
    int port;
    bool local;
    int level;
  } cases[] = {
      {"COM1:", "GR", 1, false, 3},
      {"COM10:", "GR", 0, true, 3},  // "10:" less its second character is no number
      {"COM0:", "NG", 0, true, 1},
      {"COM4", "7E", 4, false, 1},   // no colon
      {"COM2:", "gr", 2, false, 1},  // GR is matched in upper case only
      {"COM3:", "RIP", 3, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.portLine) + " / " + c.graphicsLine);
    const DropFileCaller caller =
        ParseDoorSys(NumberedLines({{1, c.portLine}, {5, "38400"}, {20, c.graphicsLine}}));
    EXPECT_EQ(caller.commPort, c.port);
    EXPECT_EQ(caller.local, c.local);
    EXPECT_EQ(caller.graphicsLevel, c.level);
  }
}

TEST(TextDropFileParsers, WhatAFormatDoesNotNameStaysUnsetAndTheSessionKeepsIt) {
  // DOOR32.SYS on a local line names no port and no socket, and node 0 is no node.
  const DropFileCaller door32 = ParseDoor32Sys(NumberedLines({{1, "0"}, {2, "7"}, {11, "0"}}));
  EXPECT_EQ(door32.door32CommType, 0);
  EXPECT_FALSE(door32.commPort.has_value());
  EXPECT_FALSE(door32.door32Handle.has_value());
  EXPECT_FALSE(door32.nodeNumber.has_value());
  EXPECT_TRUE(door32.local);
  // The older PCBOARD.SYS has no port byte.
  const std::optional<DropFileCaller> pcboard = ParsePcboardOld(std::string(128, ' '));
  ASSERT_TRUE(pcboard.has_value());
  EXPECT_FALSE(pcboard->commPort.has_value());
  EXPECT_FALSE(ParsePcboardOld(std::string(127, ' ')).has_value());
  EXPECT_FALSE(ParsePcboardNew(std::string(127, ' '), true).has_value());

  DoorSession session;
  session.commPort = 3;
  session.nodeNumber = 4;
  session.bbsName = "Kept";
  TakeCaller(session, door32);
  EXPECT_EQ(session.commPort, 3);
  EXPECT_EQ(session.nodeNumber, 4);
  EXPECT_EQ(session.bbsName.Str(), "");  // DOOR32.SYS line 4 names the BBS, empty here

  // CHAIN.TXT names the BBS and its sysop; DOOR.SYS names neither.
  session = DoorSession{};
  TakeCaller(session, ParseChainTxt(NumberedLines({{22, "Reed Hall"}, {23, "Ann Marsh"}})));
  EXPECT_EQ(session.bbsName.Str(), "Reed Hall");
  EXPECT_EQ(session.sysopFirstName.Str(), "Ann");
  EXPECT_EQ(session.sysopLastName.Str(), "Marsh");
  TakeCaller(session, ParseDoorSys(NumberedLines({{1, "COM1:"}})));
  EXPECT_EQ(session.bbsName.Str(), "Reed Hall");
  EXPECT_EQ(session.sysopFirstName.Str(), "Ann");
}

}  // namespace
