#include "serial/stdio_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "serial/serial_port.h"

namespace {

// What kind of descriptor fd is, for the identity text.
std::string KindOf(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return "closed";
  if (isatty(fd)) {
    const char* name = ttyname(fd);
    const std::string path = name != nullptr ? name : "";
    const bool pty = path.rfind("/dev/pts/", 0) == 0;
    std::string kind = pty ? "pty" : "terminal";
    if (!path.empty()) kind += " " + path;
    return kind;
  }
  if (S_ISFIFO(status.st_mode)) return "pipe";
  if (S_ISSOCK(status.st_mode)) return "socket";
  if (S_ISREG(status.st_mode)) return "file";
  return "device";
}

bool IsOpen(int fd) {
  return fd >= 0 && fcntl(fd, F_GETFD) >= 0;
}

}  // namespace

StdioLine::StdioLine(int inFd, int outFd) : inFd(inFd), outFd(outFd) {}

StdioLine::~StdioLine() {
  Close();
}

bool StdioLine::Open(int) {
  Close();
  if (!IsOpen(inFd) || !IsOpen(outFd)) return false;
  // A terminal is made raw for the door: no echo, no line editing, no
  // signals from its keys, no output processing (the door sends CR LF
  // itself). Under XFOSSIL the BBS's settings stay as they are.
  if (!keepPortOnExit && isatty(inFd) && tcgetattr(inFd, &foundSettings) == 0) {
    termios raw = foundSettings;
    cfmakeraw(&raw);
    settingsChanged = tcsetattr(inFd, TCSANOW, &raw) == 0;
  }
  AttachLine(inFd, outFd);
  afterCr = false;
  return true;
}

std::size_t StdioLine::TakeInput(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = in[i];
    const bool secondHalfOfEnter = afterCr && byte == '\n';
    afterCr = byte == '\r';
    if (!secondHalfOfEnter) out[written++] = byte;
  }
  return written;
}

void StdioLine::Close() {
  if (!Attached()) return;
  WritePending();
  DetachLine();
  if (settingsChanged) tcsetattr(inFd, TCSANOW, &foundSettings);
  settingsChanged = false;
  // The descriptors are the process's standard input and output, left open.
}

std::string StdioLine::Identity() const {
  const std::string in = KindOf(inFd);
  const std::string out = KindOf(outFd);
  if (in == out) return "Standard input and output (" + in + ")";
  return "Standard input and output (" + in + " in, " + out + " out)";
}
