// Files a whole-program test lays out for the door as a BBS and a sysop
// would: drop files in the BBS's line layouts, the configuration, and the
// door log read back line by line.
#pragma once

#include <string>
#include <vector>

// DOOR.SYS: line 1 the port ("COM1:", "COM0:" local), 5 the speed, 10 the
// caller's name, 15 the security level, 19 the minutes left, 20 "GR".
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
