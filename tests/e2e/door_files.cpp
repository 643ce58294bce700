#include "tests/e2e/door_files.h"

#include <filesystem>
#include <fstream>

std::string DoorSysText(const std::string& port, const std::string& name, int minutes) {
  // Lines 1 to 21 as a BBS writes them (the empty ones unused by the door),
  // then empty lines up to 52.
  std::vector<std::string> lines = {port,
                                    "38400",
                                    "8",
                                    "1",
                                    "38400",
                                    "Y",
                                    "Y",
                                    "Y",
                                    "Y",
                                    name,
                                    "Fenland",
                                    "",
                                    "",
                                    "",
                                    "30",
                                    "",
                                    "",
                                    std::to_string(minutes * 60),
                                    std::to_string(minutes),
                                    "GR",
                                    "25"};
  lines.resize(52);
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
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
