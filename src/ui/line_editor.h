// The single-line text field: edits a text in place through a window of
// fixed width that scrolls sideways, always inserting, with Shift variants
// of the editing keys, Polish letters typed with Alt and an optional hidden
// (password) mode. Ends on Enter, Tab or Esc, or a mouse button.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/string255.h"

// Whether typing into a full field sounds Beep(2) (once until the text gets
// shorter). Set from the sound option when the settings are accepted.
extern bool FullFieldBeep;

// Edits `text` at (col, row): the label is written first in the current text
// colours, the field follows it in the current foreground on `background`.
// The label "*?*" means no label and a field shown as asterisks.
// `initial` (which may be `text` itself) is cut to `max_length` (1-255);
// `polish_letters` non-zero lets Alt+A C E L N O S X Z type the Polish letters
// (with Shift the capitals). `key` receives 13 (Enter, left button), 9 (Tab,
// right button) or 27 (Esc); `text` holds the edited text in every case.
// The cursor is left shown.
void EditLine(int col, int row, int background, int field_width, int max_length, int polish_letters,
              std::string_view label, std::string_view initial, String255& text, uint8_t& key);
