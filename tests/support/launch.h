// How a test starts a program: its path, arguments, working directory,
// environment and the descriptors it inherits, and the argv and envp built
// from that before fork, so that the child only has to exec.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct LaunchSpec {
  std::string program;                // path of the program
  std::vector<std::string> args;      // argv[1] onwards
  std::string workdir;                // empty: the test's own directory
  std::vector<std::string> env;       // NAME=value, added to or replacing the test's own
  std::vector<std::string> unsetEnv;  // names removed from the environment
  std::vector<int> keepFds;           // descriptors the program inherits at their numbers
  // Descriptors the program inherits at another number: {descriptor, number}.
  // The numbers must not be among keepFds.
  std::vector<std::pair<int, int>> placedFds;
};

// argv and envp built before fork, so the child only calls exec.
struct ExecImage {
  explicit ExecImage(const LaunchSpec& launch);
  std::vector<std::string> argStrings;
  std::vector<std::string> envStrings;
  std::vector<char*> argv;
  std::vector<char*> envp;
  std::string program;
  std::string workdir;
  std::vector<int> keepFds;
  std::vector<std::pair<int, int>> placedFds;
  // In the child: chdir and exec; _exit(127) when either fails.
  [[noreturn]] void Exec() const;
};
