#include "tests/support/program_end_hook.h"

namespace {
[[noreturn]] void ThrowEnded(int code) {
  throw ProgramEnded{code};
}
}  // namespace

void ThrowOnProgramEnd() {
  SetProgramEndHook(ThrowEnded);
}
