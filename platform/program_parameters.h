// The program's command-line parameters as texts (without the program name),
// kept at entry for the configuration reader and the local logon.
#pragma once

#include <string>
#include <vector>

void SetProgramParameters(int argc, char** argv);
void SetProgramParameters(std::vector<std::string> parameters);
const std::vector<std::string>& ProgramParameters();
