/*
 * Looks up the held key in one of three tables, picked by Alt, Ctrl or neither, and writes the
 * command it finds into App, with the same numbers the menu would give.
 */
#include "app/shortcuts.h"

#include <cstdint>

#include "app/app_state.h"
#include "ui/keyboard.h"

namespace {

struct Shortcut {
  uint8_t key;
  uint8_t menu;
  uint8_t item;
};

constexpr Shortcut kAlt[] = {
    {'1', 5, 1}, {'2', 5, 2}, {'3', 5, 3}, {'4', 5, 4}, {'5', 5, 5}, {'6', 5, 6}, {'7', 5, 7},
    {'D', 1, 13}, {'X', 9, 1},
};
// The key 9 is the Tab character, for Ctrl+TAB.
constexpr Shortcut kCtrl[] = {
    {'Q', 6, 1}, {'K', 7, 1}, {'L', 7, 2}, {'Z', 7, 3}, {'O', 7, 4}, {'X', 7, 5},
    {'A', 8, 1}, {'D', 8, 2}, {'Y', 8, 3}, {9, 8, 4},
};
constexpr Shortcut kPlain[] = {
    // "L" is what the menu shows for the file list, beside the apostrophe.
    {'Z', 1, 1}, {'D', 1, 2}, {'F', 1, 3}, {'\'', 1, 4}, {'L', 1, 4}, {'[', 1, 5}, {']', 1, 6},
    {'X', 1, 7}, {'Y', 1, 8}, {'S', 2, 1}, {'Q', 2, 2}, {'K', 2, 3}, {'A', 2, 4},
    {'P', 2, 5}, {'V', 2, 6}, {'N', 2, 9}, {'1', 4, 1}, {'2', 4, 2}, {'3', 4, 3},
    {'4', 4, 4}, {'5', 4, 5}, {'6', 4, 6}, {'7', 4, 7}, {'8', 4, 8}, {'9', 4, 9},
    {'0', 4, 10}, {'-', 4, 11}, {'=', 4, 12}, {'\\', 4, 13},
};

// Stops at the first match, so a key listed twice in a table would only ever give its first
// command. Without a match App is left alone.
template <std::size_t N>
bool Find(const Shortcut (&table)[N], uint8_t key) {
  for (const Shortcut& s : table) {
    if (s.key == key) {
      App.MenuNumber = s.menu;
      App.ItemNumber = s.item;
      return true;
    }
  }
  return false;
}

}  // namespace

bool DecodeShortcut() {
  uint8_t remembered = App.MenuNumber;
  // 0 marks "nothing found", as no table uses menu 0. The old number is put back on failure
  // because BuildMainMenu positions the bar on it.
  App.MenuNumber = 0;
  uint8_t key = HeldKey();
  if (key != 0) {
    // Only one table is searched: X is (9, 1) with Alt, (7, 5) with Ctrl and (1, 7) alone. An
    // unknown Alt key does not fall back to the plain ones.
    if (AltDown()) Find(kAlt, key);
    else if (CtrlDown()) Find(kCtrl, key);
    else Find(kPlain, key);
  }
  if (App.MenuNumber != 0) return true;
  App.MenuNumber = remembered;
  return false;
}
