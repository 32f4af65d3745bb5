// The main menu's contents, its check marks and the Proces items that a
// dBase IV source disables.
#pragma once

#include "ui/string255.h"

struct MenuBar;

// Builds App.MainMenu (the caller owns the object) positioned on
// App.MenuNumber and App.ItemRow.
void BuildMainMenu(MenuBar& menu);
// "√ " before the current Standard (kind 1) or Linia (kind 2) item, else two blanks.
String255 CheckMarkPrefix(int kind, int item);
void ApplySourceFormatToMenu(int format, MenuBar& menu);
