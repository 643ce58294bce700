#include "platform/program_parameters.h"

std::vector<std::string> ProgramParameters(int argc, char** argv) {
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) texts.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return texts;
}
