// The program: start-up, the main loop that obtains and dispatches one
// command per cycle, and the way out.
#pragma once

#include <string>
#include <vector>

// Runs the whole program; returns the exit code.
int RunProgram(const std::string& program_path, const std::vector<std::string>& arguments);
// The cycles of the main loop until the exit command.
void RunMainLoop();
// Carries out command (App.MenuNumber, App.ItemNumber).
void DispatchCommand();
