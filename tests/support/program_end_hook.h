// Tests run code that ends the program. This hook makes EndProgram throw
// ProgramEnded{code} after the shutdown routines instead of exiting, so a
// test can check the exit code and what was shown on the way out.
#pragma once

#include "platform/program_end.h"

// Installs the throwing hook.
void ThrowOnProgramEnd();
