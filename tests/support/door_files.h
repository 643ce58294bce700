// Files a test lays out for the door as a BBS and a sysop would: drop files
// in the BBS's line layouts (one writer per format, shared by the unit and
// the whole-program tests), the configuration, and the door log read back
// line by line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The lines of a DOOR.SYS that tests vary, with what a BBS commonly writes
// there. Lines 3, 4, 6, 8 and 9 are always 8, 1, Y, Y and Y; the first
// lineCount lines are written, those past 21 empty.
struct DoorSysLines {
  std::string port = "COM1:";        // 1: COM0: for a local caller
  std::string speed = "38400";       // 2, and 5 the locked rate
  std::string printer = "Y";         // 7
  std::string name;                  // 10: the caller's name
  std::string location = "Fenland";  // 11
  std::string phone;                 // 12
  std::string dataPhone;             // 13
  std::string password;              // 14
  std::string security = "30";       // 15
  std::string timesOn;               // 16
  std::string lastDate;              // 17
  std::string secondsLeft;           // 18
  std::string minutesLeft;           // 19
  std::string graphics = "GR";       // 20: ANSI
  std::string pageLength = "25";     // 21
  std::size_t lineCount = 52;
};
// DOOR.SYS: the lines, each ended by CR LF.
std::string DoorSysText(const DoorSysLines& lines);
// A remote or local caller's whole DOOR.SYS of 52 lines: port, name, and
// minutes (and the seconds) left.
std::string DoorSysText(const std::string& port, const std::string& name, int minutes);
// DOOR32.SYS: 1 comm type, 2 handle, 3 speed, 4 BBS name, 5 user number,
// 6 real name, 7 alias, 8 security, 9 minutes, 10 emulation, 11 node.
std::string Door32SysText(int commType, int handle, const std::string& name, int minutes, int node);
// Writes bytes to a path, making its directory.
void WriteFileAt(const std::string& path, const std::string& bytes);
// The lines of a text file (no line ends); empty when missing.
std::vector<std::string> ReadLines(const std::string& path);
// Lines of the door log that contain text.
int CountLinesWith(const std::vector<std::string>& lines, const std::string& text);
