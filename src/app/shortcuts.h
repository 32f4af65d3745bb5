// Shortcut keys: Alt, then Ctrl, then plain keys turn into commands without
// opening the menu. The key stays in the keyboard buffer.
#pragma once

// True when the key waiting is a shortcut; App.MenuNumber and App.ItemNumber
// then hold its command, otherwise both are unchanged.
bool DecodeShortcut();
