// Fuzzes the text-file line reader: the input is written as a file and read
// back. Every line must be at most 255 characters without an LF, and the
// lines must be the lines of the file's first 64 KiB, each cut, with a CR
// before the LF removed.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

const std::string& FuzzFile() {
  static const std::string path = [] {
    std::random_device random;
    return (std::filesystem::temp_directory_path() /
            ("fen-text-lines-fuzz-" + std::to_string(random()) + ".txt"))
        .string();
  }();
  static const struct Remover {
    ~Remover() { unlink(path.c_str()); }
  } remover;
  return path;
}

// The lines as the rule says, worked out plainly: the file's first 64 KiB,
// split at LF.
std::vector<std::string> ExpectedLines(std::string bytes) {
  if (bytes.size() > textFileBound) bytes.resize(textFileBound);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 255) line.resize(255);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(FuzzFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> lines;
  int error = 0;
  if (ReadTextLines(FuzzFile(), lines, error) != ReadStatus::ok) std::abort();
  if (lines != ExpectedLines(bytes)) std::abort();
  std::string first;
  if (ReadFirstLine(FuzzFile(), first, error) != ReadStatus::ok) std::abort();
  if (first != (lines.empty() ? std::string() : lines.front())) std::abort();
  return 0;
}
