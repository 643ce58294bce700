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

// Copies the regular file from into a new file to (which must not exist):
// 0, EEXIST when to is taken, or the error number with no copy left.
int CopyToNewFile(const std::string& from, const std::string& to) {
  const int in = OpenRegularFile(from, O_RDONLY);
  if (in < 0) return errno;
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
  if (code != 0) unlink(to.c_str());
  return code;
}

// One attempt at moving from to the free name to: 0, EEXIST when to is
// taken, or the error number.
int MoveTo(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system that cannot refuse to replace: looked at first instead.
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  if (errno != EXDEV) return errno;
  if (const int code = CopyToNewFile(from, to); code != 0) return code;
  if (unlink(from.c_str()) != 0) {
    const int code = errno;
    unlink(to.c_str());
    return code;
  }
  return 0;
}

}  // namespace

int MakeDirectory(std::string_view path) {
  const std::string name(path);
  if (mkdir(name.c_str(), 0777) == 0) return 0;
  const int code = errno;
  struct stat status {};
  if (code == EEXIST && stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return 0;
  return code;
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
    const bool regular =
        stat((directory + "/" + name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
    entries.push_back({name, regular});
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
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string to = std::string(directory) + "/" + NumberedName(name, attempt);
    const int code = MoveTo(from, to);
    if (code == 0) movedTo = to;
    if (code != EEXIST) return code;
  }
  return EEXIST;
}

int LinkOrCopyFile(std::string_view path, std::string_view to) {
  const std::string from(path);
  const std::string target(to);
  if (link(from.c_str(), target.c_str()) == 0) return 0;
  if (errno != EXDEV && errno != EPERM && errno != EMLINK) return errno;
  return CopyToNewFile(from, target);
}

int RemoveFile(std::string_view path) {
  return unlink(std::string(path).c_str()) == 0 ? 0 : errno;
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
