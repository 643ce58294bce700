#include "platform/inherited_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/forked_child.h"

namespace {

bool Open(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

// In a child, so that the test process keeps what it inherited itself.
TEST(InheritedDescriptors, AllButTheKeptOneAndTheDoorsOwnAreClosed) {
  const int result = RunInChild([] {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 10;
    const int file = open("/dev/null", O_RDONLY);
    NoteInheritedDescriptors();
    // Opened by the door after the note: its own.
    const int own = open("/dev/null", O_RDONLY);
    CloseInheritedDescriptors(pipeEnds[1]);
    if (Open(pipeEnds[0]) || Open(file)) return 1;  // inherited: closed
    if (!Open(pipeEnds[1])) return 2;               // the one kept
    if (!Open(own)) return 3;
    if (!Open(0) || !Open(1) || !Open(2)) return 4;
    // Once closed, a later call has nothing left to close.
    CloseInheritedDescriptors(-1);
    if (!Open(pipeEnds[1])) return 5;
    return 0;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
