// The program's command-line parameters as texts (without the program name),
// as the program's entry hands them to the command-line reader.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> ProgramParameters(int argc, char** argv);
