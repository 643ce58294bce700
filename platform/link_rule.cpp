#include "platform/link_rule.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Links followed on the way to one name at most, as the system's own limit.
constexpr int mostLinks = 40;

// A descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int opened = -1) : fd(opened) {}
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void Reset(int opened) {
    if (fd >= 0) close(fd);
    fd = opened;
  }
  int Release() { return std::exchange(fd, -1); }
};

int OpenRoot() {
  return open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Whether directory is in /proc, whose links (a process's descriptors, its
// working directory) are the system's own: nobody plants them, and their
// text is no path to follow, so the system follows them.
bool InProcessFiles(int directory) {
  struct statfs status {};
  return fstatfs(directory, &status) == 0 && status.f_type == PROC_SUPER_MAGIC;
}

// The text of the link open at fd (an O_PATH | O_NOFOLLOW descriptor of
// the link itself, so that it is the link that was checked): 0 or the error
// number.
int ReadLinkText(int fd, std::string& text) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t got = readlinkat(fd, "", buffer.data(), buffer.size());
    if (got < 0) return errno;
    if (static_cast<std::size_t>(got) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(got));
      text = std::move(buffer);
      return 0;
    }
    if (buffer.size() >= 65536) return ENAMETOOLONG;
    buffer.resize(buffer.size() * 2);
  }
}

// The directory part and the last name of a path ("a/b" and "c" of
// "a/b/c"; "" and "c" of "c"; "/" and "c" of "/c").
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view(), path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

int StepInto(Descriptor& directory, const std::string& name, int& links);

// Each name of path walked from directory, as a directory.
int WalkDirectories(Descriptor& directory, std::string_view path, int& links) {
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    if (const int code = StepInto(directory, std::string(name), links); code != 0) return code;
  }
  return 0;
}

// The link open at link, standing in directory, checked by the rule and
// read; its text's directories walked from directory (or from the root),
// so that directory becomes the one its last name stands in, and name that
// last name. 0 or the error number.
int FollowLink(Descriptor& directory, int link, std::string& name, int& links) {
  struct stat linkStatus {};
  struct stat directoryStatus {};
  if (fstat(link, &linkStatus) != 0 || fstat(directory.fd, &directoryStatus) != 0) return errno;
  if (!MayFollowLink(linkStatus, directoryStatus)) return EACCES;
  if (++links > mostLinks) return ELOOP;
  std::string text;
  if (const int code = ReadLinkText(link, text); code != 0) return code;
  if (text.empty()) return ENOENT;
  if (text.front() == '/') {
    directory.Reset(OpenRoot());
    if (directory.fd < 0) return errno;
  }
  const auto [directories, last] = SplitLast(text);
  if (const int code = WalkDirectories(directory, directories, links); code != 0) return code;
  name = last.empty() ? std::string(".") : std::string(last);
  return 0;
}

// directory moved on to its entry name, which must be a directory or a link
// that leads to one by the rule.
int StepInto(Descriptor& directory, const std::string& name, int& links) {
  Descriptor entry(openat(directory.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (entry.fd < 0) return errno;
  struct stat status {};
  if (fstat(entry.fd, &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) {
    directory.Reset(entry.Release());
    return 0;
  }
  if (!S_ISLNK(status.st_mode)) return ENOTDIR;
  if (InProcessFiles(directory.fd)) {
    directory.Reset(openat(directory.fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return directory.fd >= 0 ? 0 : errno;
  }
  std::string last;
  if (const int code = FollowLink(directory, entry.fd, last, links); code != 0) return code;
  return StepInto(directory, last, links);
}

}  // namespace

FilePlace::~FilePlace() {
  if (directory >= 0) close(directory);
}

FilePlace::FilePlace(FilePlace&& other) noexcept
    : directory(std::exchange(other.directory, -1)), name(std::move(other.name)) {}

FilePlace& FilePlace::operator=(FilePlace&& other) noexcept {
  if (this != &other) {
    if (directory >= 0) close(directory);
    directory = std::exchange(other.directory, -1);
    name = std::move(other.name);
  }
  return *this;
}

bool MayFollowLink(const struct stat& link, const struct stat& directory) {
  return link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

int KeepRegularFile(int fd, int flags) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  // A regular file: reads and writes go on as they would without the flag.
  // (Clearing the flag cannot fail on a descriptor just opened.)
  if ((flags & O_NONBLOCK) == 0) (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int FindFilePlace(std::string_view path, FilePlace& place) {
  if (path.empty()) return ENOENT;
  Descriptor directory(path.front() == '/' ? OpenRoot()
                                           : open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (directory.fd < 0) return errno;
  const auto [directories, last] = SplitLast(path);
  int links = 0;
  if (const int code = WalkDirectories(directory, directories, links); code != 0) return code;
  place = FilePlace();
  place.directory = directory.Release();
  place.name = last.empty() ? std::string(".") : std::string(last);
  return 0;
}

int OpenRegularFileIn(FilePlace& place, int flags, unsigned mode) {
  int links = 0;
  for (;;) {
    // O_NONBLOCK so that a FIFO or a device cannot hold up the open itself;
    // O_NOCTTY so that a terminal never becomes the door's controlling one.
    const int fd =
        openat(place.directory, place.name.c_str(),
               flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) return KeepRegularFile(fd, flags);
    if (errno != ELOOP) return -1;
    // Is the name a link? Then the link itself is opened and checked, and
    // what it names is opened in turn.
    Descriptor link(openat(place.directory, place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (link.fd < 0) return -1;
    struct stat status {};
    if (fstat(link.fd, &status) != 0) return -1;
    if (!S_ISLNK(status.st_mode)) {
      errno = ELOOP;
      return -1;
    }
    if (InProcessFiles(place.directory)) {
      const int followed =
          openat(place.directory, place.name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 static_cast<mode_t>(mode));
      return followed >= 0 ? KeepRegularFile(followed, flags) : -1;
    }
    Descriptor directory(std::exchange(place.directory, -1));
    const int code = FollowLink(directory, link.fd, place.name, links);
    place.directory = directory.Release();
    if (code != 0) {
      errno = code;
      return -1;
    }
  }
}

int OpenOwnFile(std::string_view path, int flags, unsigned mode) {
  FilePlace place;
  if (const int code = FindFilePlace(path, place); code != 0) {
    errno = code;
    return -1;
  }
  return OpenRegularFileIn(place, flags, mode);
}

int OpenUnlinkedFile(std::string_view path, int flags) {
  const int fd =
      open(std::string(path).c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  return KeepRegularFile(fd, flags);
}

int OpenOwnDirectory(std::string_view path) {
  FilePlace place;
  if (const int code = FindFilePlace(path, place); code != 0) {
    errno = code;
    return -1;
  }
  Descriptor directory(std::exchange(place.directory, -1));
  int links = 0;
  if (const int code = StepInto(directory, place.name, links); code != 0) {
    errno = code;
    return -1;
  }
  return directory.Release();
}
