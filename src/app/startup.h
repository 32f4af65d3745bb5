// Bringing the program up: the toolkit's own state, then every default.
#pragma once

#include <string_view>

// Clears the toolkit: mouse state, window stack, press colours, break vector.
void StartToolkit();
// Start values of AppState and Settings, the standard slots, the font and the
// folders. program_path is the program's own path; the folder named by the
// environment variable TEKSLAW_HOME takes its place when set.
void SetDefaults(std::string_view program_path, bool has_arguments);
void DetectColourScreen();
