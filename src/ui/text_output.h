// The current text colours and writing at the text cursor, as a console
// does: characters go into the cell buffer at the cursor in the current
// attribute and the cursor moves on.
#pragma once

#include <string_view>

// Foreground 0-15 of the current attribute; the background is kept.
void TextColour(int fg);
// Background 0-7 (taken modulo 8) of the current attribute; the foreground is kept.
void TextBackground(int bg);
// The current attribute, background * 16 + foreground; 0x07 at start.
int TextAttr();
// Writes Mazovia bytes at the cursor and advances it, going on at column 1
// of the next row after column 80. Writing stops at the last cell of the
// screen, where the cursor stays; a cursor off the screen writes nothing.
void WriteText(std::string_view mazovia);
