/*
 * Gives the terminal CP437 glyphs for kind 0, Mazovia glyphs otherwise.
 */
#include "ui/polish_font.h"

#include "terminal/terminal.h"
#include "ui/codepage.h"

void LoadPolishFont(int kind, int /*display_page*/) {
  term::Current().SetGlyphs(kind == 0 ? Cp437Glyphs() : MazoviaGlyphs());
}
