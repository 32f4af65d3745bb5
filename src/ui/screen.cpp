/*
 * Keeps the screen as an array of character and attribute cells and draws by changing it. Nothing
 * drawn shows until PresentScreen sends the array together with the cursor state. Text, frames,
 * boxes and buttons go through WriteAt, which stops at the end of the buffer, while SetAttrArea
 * and Scroll touch cells directly and therefore refuse areas that leave the screen. Palette
 * changes and sounds skip the buffer and go straight to the terminal.
 */
#include "ui/screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/keyboard.h"
#include "ui/mouse.h"

term::Cell ScreenCells[term::kCells];

namespace {

term::CursorState g_cursor;
int g_cursor_start = 14;
int g_cursor_end = 0;

// Pairs HideMouse with ShowMouse over a scope, so the pointer comes back on every way out of a
// drawing function.
struct MouseHidden {
  MouseHidden() { HideMouse(); }
  ~MouseHidden() { ShowMouse(); }
};

// DrawFrame reads each row as top left, top right, bottom right, bottom left, horizontal,
// vertical. The row index is the style.
const uint8_t kFrames[3][6] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {0xC9, 0xBB, 0xBC, 0xC8, 0xCD, 0xBA},
    {0xDA, 0xBF, 0xD9, 0xC0, 0xC4, 0xB3},
};
// Left end, line and right end, indexed by the same style numbers as kFrames.
const uint8_t kSeparators[3][3] = {
    {' ', ' ', ' '},
    {0xCC, 0xCD, 0xB9},
    {0xC3, 0xC4, 0xB4},
};

}  // namespace

// The cells are one row-major buffer: a column past 80 lands on the next row,
// and nothing goes past the last cell.
void WriteAt(int col, int row, int fg, int bg, std::string_view text) {
  // A start left of or above the screen drops the whole text; it is not clipped to its visible
  // part.
  if (col <= 0 || row <= 0) return;
  MouseHidden hidden;
  uint8_t attr = MakeAttr(fg, bg);
  // Column 80 of row 1 is index 79, so the second byte of a text written there lands on index 80,
  // column 1 of row 2.
  int pos = (row - 1) * 80 + (col - 1);
  for (unsigned char c : text) {
    if (pos >= term::kCells) break;
    ScreenCells[pos++] = {c, attr};
  }
}

void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch) {
  // Reversed corners must stop here: a negative width would become a huge string length below.
  if (x2 < x1 || y2 < y1) return;
  std::string line(std::min(x2 - x1 + 1, 80), static_cast<char>(ch));
  for (int y = y1; y <= y2; ++y) WriteAt(x1, y, fg, bg, line);
}

void SetAttrArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  // One edge off the screen cancels the whole area, because CellAt does not check its index.
  if (x1 <= 0 || x2 > 80 || y1 <= 0 || y2 > 25) return;
  MouseHidden hidden;
  uint8_t attr = MakeAttr(fg, bg);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) CellAt(x, y).attr = attr;
}

void WriteCentred(int x1, int x2, int row, int fg, int bg, std::string_view text) {
  // Halves round away from zero: between columns 30 and 56, 21 bytes give 32.5 and start at 33.
  // Text too long for the span can start at column 0 or less, and WriteAt then draws none of it.
  double start = (x1 + x2 - static_cast<double>(text.size())) / 2.0;
  int col = static_cast<int>(start >= 0 ? std::floor(start + 0.5) : std::ceil(start - 0.5));
  WriteAt(col, row, fg, bg, text);
}

// With inset 1 the frame lines move one column inwards and blanks fill the outer columns: for x1 =
// 1 and x2 = 10 the verticals stand in columns 2 and 9. A style outside 0 to 2 draws blanks, and
// 128 or more draws nothing.
void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style, int inset) {
  if (x2 <= x1 || y2 <= y1 || style >= 128) return;
  const uint8_t* f = kFrames[(style >= 0 && style <= 2) ? style : 0];
  // The pads need three columns; a narrower inset frame would spill past x1 and x2.
  std::string p = inset == 1 && x2 - x1 >= 2 ? " " : "";
  int lp = static_cast<int>(p.size());
  std::string side = p + static_cast<char>(f[5]) + p;
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    WriteAt(x1, row, fg, bg, side);
    WriteAt(x2 - 2 * lp, row, fg, bg, side);
  }
  std::string h(1, static_cast<char>(f[4]));
  for (int x = x1 + 1; x <= x2 - lp - 1; ++x) {
    WriteAt(x, y1, fg, bg, h);
    WriteAt(x, y2, fg, bg, h);
  }
  // The corners go last because with an inset the horizontal lines start on x1 + 1, the cell of
  // the left corners.
  WriteAt(x1, y1, fg, bg, p + static_cast<char>(f[0]));
  WriteAt(x2 - lp, y1, fg, bg, std::string(1, static_cast<char>(f[1])) + p);
  WriteAt(x1, y2, fg, bg, p + static_cast<char>(f[3]));
  WriteAt(x2 - lp, y2, fg, bg, std::string(1, static_cast<char>(f[2])) + p);
}

// Spans col to col + width + 3 with or without an inset, so a separator for a frame from x1 to x2
// needs width x2 - x1 - 3, for example 23 for columns 30 to 56. The right end is written last,
// over the final line cell when there is an inset.
void DrawSeparator(int col, int row, int width, int fg, int bg, int style, int inset) {
  const uint8_t* s = kSeparators[(style == 1 || style == 2) ? style : 0];
  std::string p = inset == 1 ? " " : "";
  int lp = static_cast<int>(p.size());
  WriteAt(col, row, fg, bg, p + static_cast<char>(s[0]));
  std::string line(1, static_cast<char>(s[1]));
  for (int i = 1; i <= width + 2 - lp; ++i) WriteAt(col + lp + i, row, fg, bg, line);
  WriteAt(col + width - lp + 3, row, fg, bg, std::string(1, static_cast<char>(s[2])) + p);
}

// c1 draws the top and left edges and c2 the bottom and right; sunken swaps them. The sides are
// two columns thick, and the row tests keep the inner columns from overwriting the far end of the
// top and bottom edges.
void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int sunken, int solid) {
  static const uint8_t kChars[2][2][2] = {
      {{0xB2, 0xB0}, {0xDB, ' '}},
      {{0xB0, 0xB2}, {' ', 0xDB}},
  };
  std::string c1(1, static_cast<char>(kChars[sunken ? 1 : 0][solid ? 1 : 0][0]));
  std::string c2(1, static_cast<char>(kChars[sunken ? 1 : 0][solid ? 1 : 0][1]));
  for (int x = x1; x <= x2; ++x) {
    WriteAt(x, y1, fg, bg, c1);
    WriteAt(x, y2, fg, bg, c2);
  }
  for (int y = y1; y <= y2; ++y) {
    WriteAt(x1, y, fg, bg, c1);
    if (y < y2) WriteAt(x1 + 1, y, fg, bg, c1);
    if (y > y1) WriteAt(x2 - 1, y, fg, bg, c2);
    WriteAt(x2, y, fg, bg, c2);
  }
}

void DrawButton(int col, int row, int text_fg, int text_bg, int shadow_fg, int right_bg,
                int below_bg, int hot_fg, int hot_bg, int no_shadow, std::string_view label) {
  std::string s(label);
  std::size_t f1 = s.find("(*");
  std::size_t f2 = s.find("*)");
  int p1 = f1 == std::string::npos ? 0 : static_cast<int>(f1) + 1;
  int p2 = f2 == std::string::npos ? 0 : static_cast<int>(f2) + 1;
  // Both marks must be there; "(*)" shares its star between them and is not a pair.
  if (p1 > 0 && p2 > p1 + 1) {
    s.erase(p1 - 1, 2);
    // The first erase moved the closing mark two places left. For "AB(*C*)" p1 is 3 and p2 is 6:
    // the erases at 2 and 3 leave "ABC", and only position 3, the C, gets the hot colours.
    s.erase(p2 - 3, 2);
    for (int i = 1; i <= static_cast<int>(s.size()); ++i) {
      bool hot = p1 <= i && i < p2 - 2;
      WriteAt(col + i, row, hot ? hot_fg : text_fg, hot ? hot_bg : text_bg,
              std::string_view(&s[i - 1], 1));
    }
  }
  if (no_shadow == 0) {
    int len = static_cast<int>(s.size());
    // The right shadow takes the last label cell, so labels should end in a blank. The lower
    // shadow starts one column after the label does.
    WriteAt(col + len, row, shadow_fg, right_bg, "\xDC");
    for (int x = col + 2; x <= col + len; ++x) WriteAt(x, row + 1, shadow_fg, below_bg, "\xDF");
  }
  HideCursor();
}

uint8_t BlinkPrompt(int col, int row, int fg, int bg, std::string_view text) {
  // Adding 128 to fg sets the top bit of the attribute as long as bg is below 8: fg 14 on bg 1
  // gives 158.
  WriteAt(col, row, fg + 128, bg, text);
  uint8_t key;
  do {
    key = ReadKey();
  } while (key != 9 && key != 13 && key != 27);
  WriteAt(col, row, fg, bg, std::string(text.size(), ' '));
  return key;
}

namespace {
// Coordinates are 0-based and inclusive. Rows are copied in the direction that reads each source
// row before it is overwritten: scrolling rows 2 to 5 up by one copies 3, 4 and 5 in turn, then
// blanks 5. A count of the full height or more blanks the area.
void Scroll(int left, int top, int right, int bottom, int lines, int fg, int bg, bool up) {
  if (left < 0 || top < 0 || right > 79 || bottom > 24 || right < left || bottom < top) return;
  MouseHidden hidden;
  int height = bottom - top + 1;
  if (lines <= 0) return;
  if (lines > height) lines = height;
  term::Cell blank{' ', MakeAttr(fg, bg)};
  auto at = [](int c, int r) -> term::Cell& { return ScreenCells[r * 80 + c]; };
  if (up) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) at(c, r) = r + lines <= bottom ? at(c, r + lines) : blank;
  } else {
    for (int r = bottom; r >= top; --r)
      for (int c = left; c <= right; ++c) at(c, r) = r - lines >= top ? at(c, r - lines) : blank;
  }
}
}  // namespace

void ScrollUp(int left, int top, int right, int bottom, int lines, int fg, int bg) {
  Scroll(left, top, right, bottom, lines, fg, bg, true);
}

void ScrollDown(int left, int top, int right, int bottom, int lines, int fg, int bg) {
  Scroll(left, top, right, bottom, lines, fg, bg, false);
}

void SetPaletteColour(int reg, int red, int green, int blue) {
  // The mask keeps the low six bits, so 64 wraps to 0 instead of stopping at 63.
  term::Current().SetPalette(reg, red & 63, green & 63, blue & 63);
}

void SetCursorShape(int start, int end) {
  g_cursor_start = start;
  g_cursor_end = end;
  // A start below the end, as in HideCursor's 14 and 0, is how the cursor is hidden; the change
  // goes out with the next PresentScreen.
  g_cursor.visible = start <= end;
}

void ShowCursor() { SetCursorShape(12, 13); }
void HideCursor() { SetCursorShape(14, 0); }

void GotoXY(int col, int row) {
  g_cursor.col = col;
  g_cursor.row = row;
}

void Beep(int kind) {
  // Steps: >0 a tone of that many Hz starts, 0 the tone stops, <0 a wait in ms.
  static const int kClick[] = {-100, 0, 700, -50, 0};
  static const int kError[] = {500, -100, 0, -50, 0};
  static const int kSilence[] = {-100, 0, -50, 0};
  const int* steps;
  int n;
  switch (kind) {
    case 2: steps = kError; n = 5; break;
    case 3: steps = kClick; n = 5; break;
    case 8: steps = kSilence; n = 4; break;
    default: return;
  }
  term::Terminal& t = term::Current();
  for (int i = 0; i < n; ++i) {
    // A tone becomes a plain bell whatever its pitch, and a 0 step does nothing; the waits still
    // take their time.
    if (steps[i] > 0) t.Bell();
    else if (steps[i] < 0) t.Delay(-steps[i]);
  }
}

void PresentScreen() { term::Current().Present(ScreenCells, g_cursor); }

void ClearScreen() {
  for (auto& c : ScreenCells) c = {' ', 0x07};
}

// Reads through CellAt unchecked, so the row and columns must lie on the screen.
std::string ScreenText(int row, int x1, int x2) {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += static_cast<char>(CellAt(x, row).ch);
  return s;
}

int CursorColumn() { return g_cursor.col; }
int CursorRow() { return g_cursor.row; }
