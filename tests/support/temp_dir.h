// A fresh temporary directory for one test, removed with everything in it
// afterwards. ScopedWorkingDirectory also makes it the current directory
// for the test's length, since the door keeps its files there.
#pragma once

#include <string>
#include <string_view>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The path of a file inside it.
  std::string File(std::string_view name) const;
  // Writes a file inside it (bytes as given) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // Reads a whole file inside it; empty when missing.
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& path);
  ~ScopedWorkingDirectory();

 private:
  std::string previous_;
};
