// The list dialogs that choose a standard for a slot and the format of the
// source file, and the chooser and editor of the user-defined standards.
// Titles are Mazovia bytes. With Dialogs.batch set every dialog returns at
// once as if cancelled with Esc.
#pragma once

#include <cstdint>
#include <string_view>

#include "standards/standard_table.h"
#include "standards/user_standards.h"

// The standard list for the source slot (source true: SourceSlot,
// AppState.SourceStandard, AppState.SourceDialogLine) or the target slot
// (TargetSlot, AppState.TargetStandard, AppState.TargetDialogLine), with its
// top-left corner at column `left`, row `top`. Enter loads the slot and sets
// the slot's standard number (13 for a user standard, loaded through
// ChooseUserStandard); Esc sets the slot's 18 letters to 0 and the number to 0.
void ChooseStandard(std::string_view title, bool source, int top, int left);

// The source format list; returns 1 (text) or 2 (dBase) and sets
// AppState.SourceFormat, or returns 0 after Esc.
int ChooseFormat(std::string_view title, int top, int left);

// The user standard chooser at column x, row y (its editor at ex, ey): lists
// the standards of the user standards file, adds, edits and deletes them, and
// loads the accepted one into the slot, setting AppState.ChosenUserStandard
// (0 when none was loaded). In external mode a command-line standard number
// of the slot loads its user standard without a dialog. True when a standard
// was loaded.
bool ChooseUserStandard(StandardSlot& slot, int x, int y, int ex, int ey);

// Edits a record's name and its 18 letter values at column ex, row ey.
// Returns 13 when accepted (the buffer then holds the edited record) or 27
// (the buffer is left as it was).
int EditUserStandard(UserStandardRecord& buffer, int ex, int ey);
