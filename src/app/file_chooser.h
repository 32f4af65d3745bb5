// The file chooser dialog: one folder at a time, folders first, then files;
// moves into folders, up to the parent and to other places ("drives").
// Names are host file-system bytes; the screen shows them in Mazovia.
#pragma once

#include <string_view>

#include "ui/string255.h"

// Single mode: the folder + "/" + the chosen name, or empty when cancelled.
// Multiple mode: the folder ending in "/" when files were marked with Ins;
// their names are then in "filelist.$$$" in list_folder. Leaves the current
// folder at the last folder shown.
String255 ChooseFile(int x, int y, int width, int height, int text_fg, int list_bg, int bar_colour,
                     int allow_new, std::string_view title, std::string_view start_folder,
                     std::string_view list_folder, std::string_view extensions, int multiple);
// A letter and ":" of the chosen place, or empty.
String255 ChooseDrive(int cx, int cy, int text_fg, int bg, int bar_colour);
