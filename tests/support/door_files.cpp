#include "tests/support/door_files.h"

#include <filesystem>
#include <fstream>

std::string DoorSysText(const DoorSysLines& lines) {
  std::vector<std::string> text = {lines.port,
                                   lines.speed,
                                   "8",
                                   "1",
                                   lines.speed,
                                   "Y",
                                   lines.printer,
                                   "Y",
                                   "Y",
                                   lines.name,
                                   lines.location,
                                   lines.phone,
                                   lines.dataPhone,
                                   lines.password,
                                   lines.security,
                                   lines.timesOn,
                                   lines.lastDate,
                                   lines.secondsLeft,
                                   lines.minutesLeft,
                                   lines.graphics,
                                   lines.pageLength};
  text.resize(lines.lineCount);
  std::string bytes;
  for (const auto& line : text) bytes += line + "\r\n";
  return bytes;
}

std::string DoorSysText(const std::string& port, const std::string& name, int minutes) {
  DoorSysLines lines;
  lines.port = port;
  lines.name = name;
  lines.secondsLeft = std::to_string(minutes * 60);
  lines.minutesLeft = std::to_string(minutes);
  return DoorSysText(lines);
}

std::string Door32SysText(int commType, int handle, const std::string& name, int minutes,
                          int node) {
  const std::string lines[] = {std::to_string(commType),
                               std::to_string(handle),
                               "38400",
                               "Fen Test BBS",
                               "1",
                               name,
                               name,
                               "30",
                               std::to_string(minutes),
                               "1",
                               std::to_string(node)};
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

void WriteFileAt(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int CountLinesWith(const std::vector<std::string>& lines, const std::string& text) {
  int count = 0;
  for (const auto& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}
