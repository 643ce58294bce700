// A pty pair held by a test: the master is the far end (the caller's modem
// or terminal, the sysop's screen), the slave the side the program under test
// opens or is given. Both ends are close-on-exec, so a child started meanwhile
// holds neither; the slave stays open here too, so that the master reads
// nothing but the program's bytes and sees no hang-up before it has started.
#pragma once

#include <string>

struct TestPty {
  // Both ends open, the window rows x columns; Open() says whether it worked.
  explicit TestPty(int rows = 25, int columns = 80);
  ~TestPty();
  TestPty(const TestPty&) = delete;
  TestPty& operator=(const TestPty&) = delete;

  bool Open() const { return master >= 0 && slave >= 0; }
  // Closing the master is a hang-up for whoever holds the slave.
  void CloseMaster();
  void CloseSlave();
  // The master handed over to a new owner, which closes it.
  int TakeMaster();
  // What was written on the slave's side since the last call, read until
  // the pty has stayed quiet for a moment (it hands bytes on
  // asynchronously): firstWaitMs for the first bytes, quietMs after them.
  std::string NewOutput(int firstWaitMs = 200, int quietMs = 30) const;

  int master = -1;
  int slave = -1;
  std::string slavePath;
};
