// External mode: the command-line arguments become the main loop's commands,
// one per cycle, then the chosen process, then the exit.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's own path (host bytes).
extern std::vector<std::string> CommandArguments;
// Failures an external run met besides I/O errors (an undefined user
// standard, a pointless operation, no source file); the run then exits with 1.
extern int ExternalRunErrors;

// Sets App.MenuNumber and App.ItemNumber to the next command of the command line.
void NextExternalCommand();
