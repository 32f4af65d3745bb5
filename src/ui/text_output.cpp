/*
 * Keeps one attribute byte that the colour setters change and the writer puts into the cells it
 * fills, so a colour affects just the text written after it.
 */
#include "ui/text_output.h"

#include <cstdint>

#include "ui/screen.h"

namespace {
uint8_t g_attr = 0x07;
}  // namespace

void TextColour(int fg) { g_attr = static_cast<uint8_t>((g_attr & 0xF0) | (fg & 0x0F)); }

// Bit 7 passes through the 0x8F mask; 0x07 with bg 1 becomes 0x17.
void TextBackground(int bg) { g_attr = static_cast<uint8_t>((g_attr & 0x8F) | ((bg & 7) << 4)); }

int TextAttr() { return g_attr; }

void WriteText(std::string_view mazovia) {
  int col = CursorColumn();
  int row = CursorRow();
  if (col < 1 || col > term::kColumns || row < 1 || row > term::kRows) return;
  for (unsigned char c : mazovia) {
    CellAt(col, row) = {c, g_attr};
    if (col < term::kColumns) {
      ++col;
    } else if (row < term::kRows) {
      col = 1;
      ++row;
    } else {
      break;  // the last cell was written
    }
  }
  GotoXY(col, row);
}
