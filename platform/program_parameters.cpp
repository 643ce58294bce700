#include "platform/program_parameters.h"

#include <utility>

namespace {
std::vector<std::string> parameters;
}  // namespace

void SetProgramParameters(int argc, char** argv) {
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) texts.emplace_back(argv[i] != nullptr ? argv[i] : "");
  SetProgramParameters(std::move(texts));
}

void SetProgramParameters(std::vector<std::string> texts) {
  parameters = std::move(texts);
}

const std::vector<std::string>& ProgramParameters() {
  return parameters;
}
