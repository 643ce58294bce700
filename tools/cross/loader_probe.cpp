// The smallest program that shows whether an emulated target's library root
// is sound: it forks a child and starts a thread, the two things that went
// wrong when qemu was given a root whose loader (ld-linux) came from one
// glibc build and whose libc.so.6 from another. Debian's cross compilers
// bring a loader of their own in /usr/<triplet>/lib (libc6-<arch>-cross),
// while multiarch installs the target's libc.so.6 in /usr/lib/<triplet>
// (libc6:<arch>); with -L /usr/<triplet> qemu loads the first beside the
// second, and a fork's child then spins forever (arm64) or crashes (armhf)
// before it runs a line of its own. With the multiarch root (-L /) both come
// from libc6:<arch> and the program prints "fork 7 thread 5".
//
// tools/cross-test builds this with the cross compiler and runs it before
// the unit tests, so the root the tests are run with is checked first.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

int main() {
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) _exit(7);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 2;
  const int forkResult = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int threadResult = 0;
  std::thread worker([&threadResult] { threadResult = 5; });
  worker.join();
  std::printf("fork %d thread %d\n", forkResult, threadResult);
  return 0;
}
