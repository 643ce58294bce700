#include "tests/e2e/program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/child_process.h"
#include "tests/e2e/harness.h"
#include "tests/support/temp_dir.h"

Finished RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workdir, int timeoutMs) {
  TempDir streams;
  const int out = open(streams.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(streams.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  LaunchSpec launch;
  launch.program = program;
  launch.args = args;
  launch.workdir = workdir;
  const long long start = MonotonicMs();
  ChildProcess child = ChildProcess::Spawn(launch, -1, out, err);
  close(out);
  close(err);
  Finished finished;
  const auto code = child.WaitExit(timeoutMs);
  EXPECT_TRUE(code.has_value()) << program << " did not end within " << timeoutMs << " ms";
  finished.ms = MonotonicMs() - start;
  finished.exitCode = code.value_or(-1);
  finished.out = streams.Read("out");
  finished.err = streams.Read("err");
  return finished;
}

Finished RunFen(const std::string& workdir, const std::vector<std::string>& args, int timeoutMs) {
  return RunProgram(FenBinary(), args, workdir, timeoutMs);
}
