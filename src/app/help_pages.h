// Help pages of the commands, shown in help mode instead of the command.
#pragma once

#include "ui/string255.h"

// The path of the help page of command (menu, item): pomMM-II.txt in POMOC.
String255 HelpPagePath(int menu, int item);
void ShowHelpPage(int x, int y, int width, int height, int menu, int item);
