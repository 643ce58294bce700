// A program run to its end without a terminal, as cron or a script runs
// thefen for a bulletin or the league: standard input /dev/null, standard
// output and error kept, and how long it took.
#pragma once

#include <string>
#include <vector>

struct Finished {
  int exitCode = -1;  // -1 when it did not end in time (the run then fails)
  std::string out;
  std::string err;
  long long ms = 0;
};

Finished RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workdir, int timeoutMs = 20000);
// The built thefen, the same way.
Finished RunFen(const std::string& workdir, const std::vector<std::string>& args,
                int timeoutMs = 20000);
