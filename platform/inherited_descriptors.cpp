#include "platform/inherited_descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

std::vector<int> inherited;

// The open descriptors above 2, from the kernel's list of them.
bool ListFromProc(std::vector<int>& fds) {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return false;
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const int fd = std::atoi(entry->d_name);
    if (fd > 2 && fd != own) fds.push_back(fd);
  }
  closedir(dir);
  return true;
}

// Without /proc: every number up to the descriptor limit is asked.
void ListByAsking(std::vector<int>& fds) {
  constexpr rlim_t mostAsked = 1 << 16;
  rlimit limit{};
  rlim_t last = 1024;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    last = limit.rlim_cur;
  }
  last = std::min(last, mostAsked);
  for (int fd = 3; static_cast<rlim_t>(fd) < last; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) fds.push_back(fd);
  }
}

}  // namespace

void NoteInheritedDescriptors() {
  inherited.clear();
  if (!ListFromProc(inherited)) ListByAsking(inherited);
  std::sort(inherited.begin(), inherited.end());
}

void CloseInheritedDescriptors(int keep) {
  for (const int fd : inherited) {
    if (fd != keep) close(fd);
  }
  inherited.clear();
}
