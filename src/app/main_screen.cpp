/*
 * Draws the fixed parts of the 80 by 25 screen and the parts that change on it: title row, hint
 * and status panel. DrawScreenFrame comes first, because it blanks the bottom bar into which
 * DrawMainScreen then writes the hint. After that the main loop repaints only the panel's
 * contents, through ShowCurrentStatus(0).
 */
#include "app/main_screen.h"

#include <string>

#include "app/app_state.h"
#include "standards/standard_table.h"
#include "ui/codepage.h"
#include "ui/screen.h"
#include "ui/string_ops.h"

namespace {

// The logo: two-cell-wide block letters; X marks a filled cell.
const char* const kLogoTeks[] = {
    "XXXXXX XXXXX XX  XX  XXXX",
    "  XX   XX    XX XX  XX   ",
    "  XX   XXXX  XXXX    XXX ",
    "  XX   XX    XX XX     XX",
    "  XX   XXXXX XX  XX XXXX ",
};
const char* const kLogoLaw[] = {
    "XX      XXX   XX   XX",
    "XX     XX XX  XX   XX",
    "XX    XX   XX XX   XX",
    "XX    XX   XX XX X XX",
    "XX    XXXXXXX XX X XX",
    "XX    XX   XX XXXXXXX",
    "XXXXX XX   XX  XX XX ",
};
const char* const kLogoTwo[] = {
    "      XXXXXXXXXXXX", "         XX  XX   ", "        XX  XX    ",
    "       XX  XX     ", "      XX  XX      ", "     XX  XX       ",
    "    XX  XX        ", "   XX  XX         ", "XXXXXXXXXXXX      ",
};

// Draws a block whose row `black_row` is the black band: rows above it white,
// rows below it red.
void DrawBannerBlock(const char* const* rows, int count, int x, int y, int black_row) {
  for (int i = 0; i < count; ++i) {
    int fg = i < black_row ? 15 : (i == black_row ? 0 : 4);
    std::string_view row(rows[i]);
    for (int j = 0; j < static_cast<int>(row.size()); ++j) {
      if (row[j] == ' ') continue;
      // The shadow goes one cell right and down, and before the face, so that faces drawn later
      // cover it. In kLogoTeks at (5, 8) the first cell's shadow at (6, 9) stays, since that cell
      // is blank, while the second cell's at (7, 9) is covered by the next row.
      WriteAt(x + j + 1, y + i + 1, 0, 7, "\xB2");
      WriteAt(x + j, y + i, fg, 0, "\xDB");
    }
  }
}

}  // namespace

void DrawTitleRow(bool external) {
  if (external) {
    FillArea(3, 2, 78, 2, 15, 2, ' ');
    WriteAt(5, 2, 15, 2, Mz("TEKSLAW 2v30 Tryb zewnętrzny"));
  } else {
    FillArea(3, 2, 78, 2, 15, App.WindowColour, ' ');
  }
}

void DrawScreenFrame() {
  DrawBox(1, 1, 80, 25, 15, 0, 0, 0);
  DrawTitleRow(App.ExternalMode);
  FillArea(3, 24, 78, 24, 15, 4, ' ');
  DrawBox(2, 1, 79, 3, 15, 0, 0, 0);
  DrawBox(2, 23, 79, 25, 15, 0, 0, 0);
  WriteAt(5, 24, 14, 4, "Status:");
}

void ShowHint(std::string_view text) {
  // Clears columns 14 to 58 first, so a shorter hint leaves no rest of a longer one.
  WriteAt(14, 24, 14, 4, Blanks(45));
  if (text == "*") {
    // 142 is 128 + 14: the usual yellow with the blink bit added.
    WriteAt(14, 24, 142, 4, Mz("Proszę czekać"));
  } else {
    WriteAt(14, 24, 14, 4, text);
  }
  HideCursor();
}

void ShowStatusPanel(int with_frame, std::string_view source, std::string_view target,
                     std::string_view standard, std::string_view line_end, std::string_view format) {
  if (with_frame == 1) DrawBox(3, 18, 78, 23, 15, 0, 1, 0);
  // Clears the old contents inside the frame, including the two list lines, which are not written
  // again once list mode is off.
  FillArea(5, 19, 76, 22, 15, 7, ' ');
  WriteAt(6, 19, 0, 7, Mz("Plik źródłowy      : ") + source);
  WriteAt(6, 20, 0, 7, Mz("Plik docelowy      : ") + target);
  WriteAt(6, 21, 0, 7, Mz("Standard źródłowy. : ") + standard);
  WriteAt(6, 22, 0, 7, Mz("Znak końca linii   : ") + line_end);
  // The right-hand column is written after the names, so its labels stay readable when a long name
  // runs past column 46.
  WriteAt(47, 19, 15, 7, Mz("Proces : ") + (App.FileListMode ? Mz("Lista plików") : Mz("Pojedyńczy plik")));
  WriteAt(47, 20, 15, 7, Mz("Format : ") + format);
  if (App.FileListMode) {
    // The index counts from 0, so the first file is shown as 1.
    WriteAt(47, 21, 0, 7, Mz("Numer pliku w liście : ") + LeftPart(IntToStr(App.FileListIndex + 1), 5));
    WriteAt(47, 22, 0, 7, Mz("Wybranych plików     : ") + LeftPart(IntToStr(App.FileListCount), 5));
  }
}

void ShowCurrentStatus(int with_frame) {
  // File names are host bytes (UTF-8); the panel shows them in Mazovia.
  ShowStatusPanel(with_frame, String255(Utf8ToMazovia(App.SourceName)),
                  String255(Utf8ToMazovia(App.TargetName)), SourceSlot().name,
                  LineEndName(App.LineEnd), FormatName(App.SourceFormat));
}

// The start rows are chosen so that the black bands of the three blocks meet on screen row 10: 8 +
// 2, 7 + 3 and 6 + 4.
void DrawLogo() {
  DrawBannerBlock(kLogoTeks, 5, 5, 8, 2);
  DrawBannerBlock(kLogoLaw, 7, 32, 7, 3);
  DrawBannerBlock(kLogoTwo, 9, 57, 6, 4);
}

void DrawMainScreen() {
  ShowHint(Mz("Wybór opcji"));
  // The background fill covers rows 4 to 22, so it must come before the logo and the panel or it
  // would wipe them out.
  FillArea(3, 4, 78, 22, 15, 0, 0xB1);
  DrawLogo();
  ShowCurrentStatus(1);
  HideCursor();
}
