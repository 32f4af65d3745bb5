// The 80 x 25 cell buffer and the drawing operations on it. Positions are
// column, row from 1, except ScrollUp/ScrollDown which count from 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "terminal/terminal.h"
#include "ui/string255.h"

extern term::Cell ScreenCells[term::kCells];

inline uint8_t MakeAttr(int fg, int bg) { return static_cast<uint8_t>(bg * 16 + fg); }
inline uint16_t MakeCell(uint8_t attr, uint8_t ch) { return static_cast<uint16_t>(attr * 256 + ch); }
// The cell of column c, row r (1-based), for reading in checks and saving.
inline term::Cell& CellAt(int col, int row) { return ScreenCells[(row - 1) * 80 + (col - 1)]; }

void WriteAt(int col, int row, int fg, int bg, std::string_view text);
void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch);
void SetAttrArea(int x1, int y1, int x2, int y2, int fg, int bg);
void WriteCentred(int x1, int x2, int row, int fg, int bg, std::string_view text);
void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style, int inset);
void DrawSeparator(int col, int row, int width, int fg, int bg, int style, int inset);
void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int sunken, int solid);
void DrawButton(int col, int row, int text_fg, int text_bg, int shadow_fg, int right_bg,
                int below_bg, int hot_fg, int hot_bg, int no_shadow, std::string_view label);
// Blinks the text until Tab, Enter or Esc; returns that key.
uint8_t BlinkPrompt(int col, int row, int fg, int bg, std::string_view text);
void ScrollUp(int left, int top, int right, int bottom, int lines, int fg, int bg);
void ScrollDown(int left, int top, int right, int bottom, int lines, int fg, int bg);
void SetPaletteColour(int reg, int red, int green, int blue);
void SetCursorShape(int start, int end);
void ShowCursor();
void HideCursor();
void GotoXY(int col, int row);
// Plays the tone steps of a sound kind (2 error, 3 click, 8 silence).
void Beep(int kind);

// Sends the cell buffer to the terminal (only changed cells go out).
void PresentScreen();
// Clears the buffer to blanks on black; used at start and at exit.
void ClearScreen();

// The text of a screen row between two columns (1-based, inclusive), for checks.
std::string ScreenText(int row, int x1 = 1, int x2 = 80);

// Where the text cursor stands (1-based), as GotoXY left it.
int CursorColumn();
int CursorRow();
