#include "platform/directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/link_rule.h"

namespace {

// The name to try on the n-th attempt: the name itself, then "A.1.fen",
// "A.2.fen" ... (the number before the extension, so the kind stays seen).
std::string NumberedName(std::string_view name, int attempt) {
  if (attempt == 0) return std::string(name);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  std::string numbered(name.substr(0, dot));
  numbered += '.';
  numbered += std::to_string(attempt);
  numbered += name.substr(dot);
  return numbered;
}

// Copies the regular file fromName of fromDirectory (never through a link)
// into a new file toName of toDirectory (which must not exist): 0, EEXIST
// when the name is taken, or the error number with no copy left. The copy
// is readable by no more users than its source: it gets the source's
// permissions (execute bits aside) less the umask.
int CopyToNewFile(int fromDirectory, const std::string& fromName, int toDirectory,
                  const std::string& toName) {
  const int in = openat(fromDirectory, fromName.c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0 || KeepRegularFile(in, O_RDONLY) < 0) return errno;
  struct stat source {};
  if (fstat(in, &source) != 0) {
    const int code = errno;
    close(in);
    return code;
  }
  const int out =
      openat(toDirectory, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
             source.st_mode & 0666);
  if (out < 0) {
    const int code = errno;
    close(in);
    return code;
  }
  int code = 0;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(in, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) code = errno;
    if (got <= 0) break;
    code = WriteAll(out, std::string_view(chunk, static_cast<std::size_t>(got)));
    if (code != 0) break;
  }
  if (code == 0 && fsync(out) != 0) code = errno;
  if (close(out) != 0 && code == 0) code = errno;
  close(in);
  if (code != 0) unlinkat(toDirectory, toName.c_str(), 0);
  return code;
}

// One attempt at moving fromName to the free name toName: 0, EEXIST when
// toName is taken, or the error number. A rename moves the name itself and
// never follows a link.
int MoveTo(int fromDirectory, const std::string& fromName, int toDirectory,
           const std::string& toName) {
  if (renameat2(fromDirectory, fromName.c_str(), toDirectory, toName.c_str(), RENAME_NOREPLACE) ==
      0) {
    return 0;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system that cannot refuse to replace: looked at first instead.
    struct stat status {};
    if (fstatat(toDirectory, toName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return renameat(fromDirectory, fromName.c_str(), toDirectory, toName.c_str()) == 0 ? 0 : errno;
  }
  if (errno != EXDEV) return errno;
  if (const int code = CopyToNewFile(fromDirectory, fromName, toDirectory, toName); code != 0) {
    return code;
  }
  if (unlinkat(fromDirectory, fromName.c_str(), 0) != 0) {
    const int code = errno;
    unlinkat(toDirectory, toName.c_str(), 0);
    return code;
  }
  return 0;
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

int MakeDirectory(std::string_view path, bool* made) {
  if (made != nullptr) *made = false;
  FilePlace place;
  if (const int code = FindFilePlace(path, place); code != 0) return code;
  if (mkdirat(place.directory, place.name.c_str(), 0777) == 0) {
    if (made != nullptr) *made = true;
    return 0;
  }
  if (errno != EEXIST) return errno;
  // There already: a directory, or a link that leads to one by the rule.
  const Descriptor directory{OpenOwnDirectory(path)};
  if (directory.fd >= 0) return 0;
  return errno == ENOTDIR ? EEXIST : errno;
}

int ListDirectory(std::string_view path, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  const std::string directory(path);
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return errno;
  errno = 0;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    const bool known = fstatat(dirfd(listing), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    entries.push_back({name, known && S_ISREG(status.st_mode), known && S_ISLNK(status.st_mode)});
    errno = 0;
  }
  const int code = errno;
  closedir(listing);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return code;
}

int MoveIntoDirectory(std::string_view path, std::string_view directory, std::string& movedTo) {
  const std::string from(path);
  const std::size_t slash = from.rfind('/');
  const std::string name = slash == std::string::npos ? from : from.substr(slash + 1);
  // The source's directory is followed as the system follows it (it is the
  // sysop's, a mailer's inbound); the target is reached by the link rule.
  const std::string fromDirectoryPath =
      slash == std::string::npos ? "." : from.substr(0, slash + 1);
  const Descriptor fromDirectory{open(fromDirectoryPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  if (fromDirectory.fd < 0) return errno;
  const Descriptor toDirectory{OpenOwnDirectory(directory)};
  if (toDirectory.fd < 0) return errno;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string numbered = NumberedName(name, attempt);
    const int code = MoveTo(fromDirectory.fd, name, toDirectory.fd, numbered);
    if (code == 0) movedTo = std::string(directory) + "/" + numbered;
    if (code != EEXIST) return code;
  }
  return EEXIST;
}

int LinkOrCopyFile(std::string_view path, std::string_view to) {
  FilePlace from;
  FilePlace target;
  if (const int code = FindFilePlace(path, from); code != 0) return code;
  if (const int code = FindFilePlace(to, target); code != 0) return code;
  // A second name for a link would lead its reader (a mailer) through it.
  struct stat status {};
  if (fstatat(from.directory, from.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return EINVAL;
  if (linkat(from.directory, from.name.c_str(), target.directory, target.name.c_str(), 0) == 0) {
    return 0;
  }
  if (errno != EXDEV && errno != EPERM && errno != EMLINK) return errno;
  return CopyToNewFile(from.directory, from.name, target.directory, target.name);
}

int RemoveEmptyDirectory(std::string_view path) {
  FilePlace place;
  if (const int code = FindFilePlace(path, place); code != 0) return code;
  return unlinkat(place.directory, place.name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

int RemoveFile(std::string_view path) {
  FilePlace place;
  if (const int code = FindFilePlace(path, place); code != 0) return code;
  return unlinkat(place.directory, place.name.c_str(), 0) == 0 ? 0 : errno;
}

std::string AbsolutePath(std::string_view path) {
  if (!path.empty() && path[0] == '/') return std::string(path);
  char* here = getcwd(nullptr, 0);
  if (here == nullptr) return {};
  std::string absolute = here;
  free(here);
  if (absolute.back() != '/') absolute += '/';
  return absolute + std::string(path);
}
