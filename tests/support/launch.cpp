#include "tests/support/launch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

ExecImage::ExecImage(const LaunchSpec& launch)
    : program(launch.program),
      workdir(launch.workdir),
      keepFds(launch.keepFds),
      placedFds(launch.placedFds) {
  argStrings.push_back(launch.program);
  argStrings.insert(argStrings.end(), launch.args.begin(), launch.args.end());
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = nameOf(entry);
    const bool replaced = std::any_of(launch.env.begin(), launch.env.end(),
                                      [&](const std::string& s) { return nameOf(s) == name; });
    const bool removed =
        std::find(launch.unsetEnv.begin(), launch.unsetEnv.end(), name) != launch.unsetEnv.end();
    if (!replaced && !removed) envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), launch.env.begin(), launch.env.end());
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
}

void ExecImage::Exec() const {
  for (const auto& [fd, number] : placedFds) {
    // dup2 onto itself would leave close-on-exec set.
    if (fd == number) {
      fcntl(fd, F_SETFD, 0);
    } else {
      dup2(fd, number);
    }
  }
  for (int fd : keepFds) fcntl(fd, F_SETFD, 0);
  if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(127);
  execve(program.c_str(), argv.data(), envp.data());
  _exit(127);
}
