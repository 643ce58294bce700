// DOOR32.SYS: the stored fixture, the three forms Linux packages write (a
// telnet socket, telnet without one, a local session) and the serial form,
// the emulation levels and the node line.

#include <string>

#include "door/session/drop_file_test_helpers.h"

namespace {

// A DOOR32.SYS of eleven lines with the given comm type, handle, emulation
// and node.
std::string Door32(std::string_view commType, std::string_view handle,
                   std::string_view emulation = "1", std::string_view node = "1") {
  return DosLines({commType, handle, "38400", "Fen Test BBS 1.0", "12", "Wren Halloway", "Wren",
                   "20", "45", emulation, node});
}

TEST_F(DropFileTest, Door32StoredFileFillsTheCallerMembers) {
  ReadFrom(15, DropFileFixtures());
  ExpectCaller({.firstName = "WREN",
                .lastName = "VANHALLOWAY",
                .graphicsLevel = 3,
                .minutesLeft = 75,
                .callerBaud = 115200,
                .commPort = 0,
                .localMode = false,
                .securityLevel = 50,
                .nodeNumber = 3,
                .bbsName = "Mystic 1.12 A48"});
  EXPECT_EQ(caller.door32CommType, 2);
  EXPECT_EQ(caller.door32Handle, 7);
  EXPECT_EQ(ConsoleRowTrimmed(1), "Opening \"DOOR32.SYS\".");
  EXPECT_EQ(line.TakeSent(), "");
}

TEST_F(DropFileTest, Door32CommTypeAndHandle) {
  const struct {
    const char* commType;
    const char* handle;
    int door32CommType;
    int door32Handle;
    int commPort;
    bool local;
  } cases[] = {
      {"2", "7", 2, 7, 0, false},    // telnet: an inherited socket
      {"2", "-1", 2, -1, 0, false},  // telnet, the package passed no socket
      {"2", "", 2, -1, 0, false},    // no number is no socket, not descriptor 0
      {"2", "-7", 2, -1, 0, false},  // nor is a negative one
      {"0", "0", 0, -1, 0, true},    // a package running the door on a pty
      {"1", "3", 1, -1, 3, false},   // serial: the handle is the port
      {"3", "5", 3, -1, 0, true},    // a comm type with no line behind it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.commType) + " / " + c.handle);
    FreshSession();
    ReadWritten(15, "door32.sys", Door32(c.commType, c.handle));
    EXPECT_EQ(caller.door32CommType, c.door32CommType);
    EXPECT_EQ(caller.door32Handle.value_or(-1), c.door32Handle);
    EXPECT_EQ(Session().commPort, c.commPort);
    EXPECT_EQ(Session().localMode, c.local);
    EXPECT_EQ(Session().callerBaud, 38400);
  }
}

TEST_F(DropFileTest, Door32EmulationGivesTheGraphicsLevel) {
  const struct {
    const char* emulation;
    int level;
  } cases[] = {
      {"0", 1},  // ASCII
      {"1", 3},  // ANSI
      {"2", 3},  // AVATAR
      {"3", 5},  // RIP
      {"4", 3},  // MaxGraphics
      {"9", 1}, {"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emulation);
    FreshSession();
    ReadWritten(15, "DOOR32.SYS", Door32("2", "7", c.emulation));
    EXPECT_EQ(Session().graphicsLevel, c.level);
  }
}

TEST_F(DropFileTest, Door32NodeLineSetsOnlyARealNode) {
  const struct {
    const char* node;
    int nodeNumber;
  } cases[] = {
      {"7", 7},
      {"0", 4},  // the node from the command line stays
      {"", 4},
      {"256", 4},  // 0 once cut to the member's width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    FreshSession();
    configuration.nodeNumber = 4;
    ReadWritten(15, "DOOR32.SYS", Door32("2", "7", "1", c.node));
    EXPECT_EQ(Session().nodeNumber, c.nodeNumber);
  }
}

}  // namespace
