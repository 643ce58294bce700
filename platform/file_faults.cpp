#include "platform/file_faults.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace {

// The kind of file that stands at path, in a few words; empty for a
// regular file or when nothing can be found there.
std::string KindOfFile(std::string_view path) {
  struct stat status {};
  if (stat(FindFile(path).c_str(), &status) != 0) return "";
  switch (status.st_mode & S_IFMT) {
    case S_IFDIR:
      return "a directory";
    case S_IFIFO:
      return "a FIFO";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFSOCK:
      return "a socket";
    default:
      return "";
  }
}

}  // namespace

std::string ErrorText(int errorNumber) {
  return std::strerror(errorNumber);
}

bool IsLackOfSpace(int errorNumber) {
  return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
}

bool IsNoSuchFile(int errorNumber) {
  return errorNumber == ENOENT;
}

std::string CannotOpenText(std::string_view path, int errorNumber) {
  if (errorNumber != EINVAL) return ErrorText(errorNumber);
  const std::string kind = KindOfFile(path);
  return kind.empty() ? "not a regular file" : "not a regular file (" + kind + ")";
}
