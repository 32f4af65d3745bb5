// External mode: the command-line arguments become the main loop's commands.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's own path.
extern std::vector<std::string> CommandArguments;

// Sets App.MenuNumber and App.ItemNumber to the next command of the command line.
void NextExternalCommand();
