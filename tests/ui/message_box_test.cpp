/*
 * Runs modal dialogs, mouse hit tests and scroll bars against a scripted in-memory terminal and
 * compares the resulting character cells. A dialog call blocks until input ends it, so a test
 * first queues keys, mouse states and callbacks and then makes the call; a queued callback runs
 * while the box is on screen and checks its layout. The screen, window stack, mouse flag and
 * dialog hooks are globals, which the fixture resets. Screen positions count from 1 and mouse
 * positions from 0: mouse (32, 8) is the cell at column 33, row 9.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "terminal/headless_terminal.h"
#include "terminal/key_legend.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

using Image = std::vector<term::Cell>;

Image Snapshot() { return Image(std::begin(ScreenCells), std::end(ScreenCells)); }

// A screen row as UTF-8, for comparing with Polish literals.
std::string RowText(int row, int x1 = 1, int x2 = 80) { return MazoviaToUtf8(ScreenText(row, x1, x2)); }

// The 1-based column where the text starts on the row, 0 when absent.
int ColumnOf(int row, std::string_view utf8) {
  // Searching in Mazovia, one byte per character, makes the byte offset a screen column; in UTF-8
  // a letter such as ł takes two bytes and would shift it.
  std::string line = ScreenText(row);
  std::size_t at = line.find(Utf8ToMazovia(utf8));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void ExpectAttrs(int x1, int x2, int row, uint8_t attr) {
  for (int x = x1; x <= x2; ++x) EXPECT_EQ(CellAt(x, row).attr, attr) << "column " << x << " row " << row;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    term::SetCurrent(&t);
    MousePresent = true;
    ResetWindowStack();
    ClearScreen();
    ResetPressColours();
    Dialogs = DialogHooks{};
    FlushKeyboard();
  }
  void TearDown() override {
    // A report hook may capture a test's locals by reference, as BatchDialogsDoNotWait does, so it
    // must not outlive the test body.
    Dialogs = DialogHooks{};
    MousePresent = false;
    ResetWindowStack();
    term::SetCurrent(nullptr);
  }
  // Something recognisable under the dialogs, so restoring is checked for real.
  void FillBackground() {
    // Letter and attribute both change from cell to cell, so a block put back one column or row
    // off would not match. Cell (1, 1) gets 'c' with attribute 8.
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        CellAt(col, row) = {static_cast<uint8_t>('a' + (col + row) % 26),
                            static_cast<uint8_t>((col * 7 + row) & 0x7F)};
  }

  term::HeadlessTerminal t;
};

// --- MessageBox -------------------------------------------------------------

TEST_F(MessageBoxTest, MessageBoxLayout) {
  // With W the longest line, but at least 20, column 0 puts the left edge at 40 - W / 2. The right
  // edge is left + W + 6 and the bottom is row + 4 plus the number of non-empty lines: 5 + 46 = 51
  // and 3 + 4 + 3 = 10 for the second case. Text starts on row + 2, at (left + right - length + 1)
  // / 2 rounded down, so the 40 characters start at 17 / 2 = 8.
  struct Case {
    int col, row;
    std::string l1, l2, l3;
    int left, right, bottom;            // the window
    std::vector<std::pair<int, int>> text;  // row and start column of each non-empty line
  };
  const std::string forty(40, 'x');
  const Case cases[] = {
      // Only line 1: rows row .. row + 5, button on row + 4; W = 20 centres at column 30.
      {0, 5, "Ala", "", "", 30, 56, 10, {{7, 42}}},
      // The longest line sets the width; an explicit column stays.
      {5, 3, "jeden", forty, "trzy", 5, 51, 10, {{5, 26}, {6, 8}, {7, 26}}},
      // An empty middle line takes no row.
      {0, 2, "pierwsza", "", "trzecia", 30, 56, 8, {{4, 39}, {5, 40}}},
      // A 30-character line: W = 30 centres at column 25.
      {0, 12, std::string(30, 'y'), "", "", 25, 61, 17, {{14, 28}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    ResetWindowStack();
    FillBackground();
    Image before = Snapshot();
    // Set inside the callback, because its checks would be skipped unnoticed if the script never
    // reached it.
    bool checked = false;
    t.Then([&] {
      checked = true;
      int top = c.row;
      EXPECT_EQ(Windows.count, 1);
      // Inset frame of style 2, the title row and the bottom frame row.
      EXPECT_EQ(CellAt(c.left, top).ch, ' ');
      EXPECT_EQ(CellAt(c.left + 1, top).ch, 0xDA);
      EXPECT_EQ(CellAt(c.right - 1, top).ch, 0xBF);
      EXPECT_EQ(CellAt(c.left + 1, c.bottom).ch, 0xC0);
      EXPECT_EQ(CellAt(c.right - 1, c.bottom).ch, 0xD9);
      EXPECT_EQ(ColumnOf(top, "Tytuł"), (c.left + c.right - 5 + 1) / 2);
      // Shadow below and to the right.
      EXPECT_EQ(CellAt(c.right + 2, c.bottom + 1).attr, 0x08);
      // Cells are stored row by row from index 0, so the 1-based cell (left + 1, bottom + 1) is
      // index bottom * 80 + left. The shadow starts further right and must leave it alone.
      EXPECT_EQ(CellAt(c.left + 1, c.bottom + 1).attr, before[c.bottom * 80 + c.left].attr);
      // The button on the row above the bottom frame, its shadow cutting into the frame.
      int br = c.bottom - 1;
      EXPECT_EQ(RowText(br, c.left + 3, c.left + 14), " Dobrze ◄┘ ▄");
      EXPECT_EQ(CellAt(c.left + 3, br).attr, MakeAttr(15, 1));
      ExpectAttrs(c.left + 11, c.left + 12, br, MakeAttr(14, 0));
      EXPECT_EQ(CellAt(c.left + 14, br).attr, MakeAttr(0, 3));
      EXPECT_EQ(RowText(c.bottom, c.left + 4, c.left + 14), std::string("▀▀▀▀▀▀▀▀▀▀▀"));
      for (const auto& [row, col] : c.text) {
        std::string line = ScreenText(row);
        EXPECT_NE(line[col - 1], ' ') << "row " << row;
        EXPECT_EQ(line[col - 2], ' ') << "row " << row;
        EXPECT_EQ(CellAt(col, row).attr, MakeAttr(15, 3));
      }
      // Nothing on the row after the last line but the frame.
      int after = c.text.back().first + 1;
      EXPECT_EQ(ScreenText(after, c.left + 2, c.right - 2), std::string(c.right - c.left - 3, ' '));
    });
    t.Enter();
    MessageBox(c.col, c.row, 15, 3, Mz("Tytuł"), c.l1, c.l2, c.l3);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(t.ScriptDone());
    EXPECT_EQ(Windows.count, 0);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_FALSE(t.last_cursor.visible);
  }
}

TEST_F(MessageBoxTest, MessageBoxClosesOnlyOnEnter) {
  bool still_open = false;
  // Ext(13) is an extended key with the same code as Enter. A box that looked at the code alone
  // would close on it and never reach the step that sets still_open.
  t.Esc().Key('a').Key(' ').Ext(13).Ext(term::kF1);
  t.Then([&] { still_open = Windows.count == 1; }).Enter();
  MessageBox(0, 5, 15, 3, "", "Tekst", "", "");
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_FALSE(KeyPressed());
}

TEST_F(MessageBoxTest, MessageBoxButtonClick) {
  // Window at column 30, rows 5..10; button text on screen row 9 = mouse row 8.
  struct Case {
    // Mouse position of the press. The outermost accepted columns are 32 and 41, screen columns 33
    // and 42, while the press colours reach column 43.
    int mx, my;
    bool closes;
  };
  const Case cases[] = {
      {32, 8, true}, {41, 8, true}, {32, 9, true},  // button text and its shadow row
      {31, 8, false}, {42, 8, false}, {35, 7, false}, {35, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mx << "," << c.my);
    ResetWindowStack();
    ClearScreen();
    t.MouseTo(c.mx, c.my, 1);
    t.Then([&] {
      if (c.closes) {
        ExpectAttrs(33, 43, 9, MakeAttr(PressFg, PressBg));
        EXPECT_EQ(CellAt(44, 9).attr, MakeAttr(0, 3));
      } else {
        EXPECT_EQ(CellAt(33, 9).attr, MakeAttr(15, 1));
      }
    });
    t.MouseTo(c.mx, c.my, 0);
    // A box still open after the release waits for the Enter; one that
    // closed has used up the script (waiting for more would throw).
    bool open_after = false;
    if (!c.closes) t.Then([&] { open_after = Windows.count == 1; }).Enter();
    MessageBox(0, 5, 15, 3, "", "Ala", "", "");
    EXPECT_TRUE(t.ScriptDone());
    EXPECT_EQ(Windows.count, 0);
    EXPECT_EQ(open_after, !c.closes);
  }
}

TEST_F(MessageBoxTest, DialogWithoutWindowLeavesStackAndScreen) {
  // One open window fills the stack, so both dialogs below run without a window of their own. The
  // message box still draws, waits for its Enter and puts the cells back; the Esc then answers the
  // question.
  Windows.max_windows = 1;
  ASSERT_EQ(OpenWindow(1, 1, 10, 5, 15, 1, 1, 1, 0, 0, "", ""), 1);
  Image before = Snapshot();
  bool shown = false;
  t.Then([&] { shown = ColumnOf(7, "Pełny stos") != 0; }).Enter().Esc();
  MessageBox(0, 5, 15, 3, "", Mz("Pełny stos"), "", "");
  EXPECT_FALSE(AskYesNo(0, 5, 15, 3, "Pytanie", "", ""));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Windows.count, 1);
  EXPECT_TRUE(Snapshot() == before);
}

// --- AskYesNo ---------------------------------------------------------------

TEST_F(MessageBoxTest, AskYesNoLayout) {
  const std::string line(30, 'q');
  FillBackground();
  Image before = Snapshot();
  bool checked = false;
  t.Then([&] {
    checked = true;
    // Window 25..61 (37 columns), rows 3..9; buttons on row 8.
    EXPECT_EQ(CellAt(26, 3).ch, 0xDA);
    EXPECT_EQ(CellAt(60, 3).ch, 0xBF);
    EXPECT_EQ(CellAt(63, 10).attr, 0x08);
    EXPECT_EQ(CellAt(64, 10).attr, before[9 * 80 + 63].attr);
    EXPECT_EQ(ColumnOf(3, "Pytanie"), 40);
    EXPECT_EQ(ColumnOf(5, line), 28);
    EXPECT_EQ(ColumnOf(6, "drugi"), 41);
    EXPECT_EQ(RowText(8, 28, 37), " TAK ◄┘  ▄");
    EXPECT_EQ(RowText(8, 49, 58), " NIE ESC ▄");
    ExpectAttrs(54, 56, 8, MakeAttr(14, 0));
    EXPECT_EQ(RowText(9, 29, 37), "▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(RowText(9, 50, 58), "▀▀▀▀▀▀▀▀▀");
  });
  t.Enter();
  // The title comes last here, after the two lines, whereas MessageBox takes it before its lines.
  EXPECT_TRUE(AskYesNo(0, 3, 15, 7, line, "drugi", "Pytanie"));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(Snapshot() == before);

  // Without line 2 the window is one row lower: buttons on row + 4.
  bool short_checked = false;
  t.Then([&] {
    short_checked = true;
    EXPECT_EQ(RowText(7, 28, 37), " TAK ◄┘  ▄");
    EXPECT_EQ(CellAt(26, 8).ch, 0xC0);
  }).Enter();
  EXPECT_TRUE(AskYesNo(0, 3, 15, 7, line, "", ""));
  EXPECT_TRUE(short_checked);
}

TEST_F(MessageBoxTest, AskYesNoAnswers) {
  // W = 30 at column 25, row 3: buttons on screen row 8 = mouse row 7.
  struct Case {
    const char* name;
    std::function<void(term::HeadlessTerminal&)> script;
    bool yes;
  };
  // Both buttons accept clicks on the label row and on the shadow row below it. Mouse column 55 is
  // the last one that counts as NIE, since 56 is a miss. Ext(13) and Ext(27) share codes with
  // Enter and Esc but answer nothing.
  const Case cases[] = {
      {"Enter", [](auto& s) { s.Enter(); }, true},
      {"Esc", [](auto& s) { s.Esc(); }, false},
      {"other keys ignored", [](auto& s) { s.Key('t').Ext(13).Ext(27).Key('n').Esc(); }, false},
      {"click TAK", [](auto& s) { s.Click(27, 7); }, true},
      {"click TAK right edge", [](auto& s) { s.Click(35, 8); }, true},
      {"click NIE", [](auto& s) { s.Click(48, 7); }, false},
      {"click NIE right edge", [](auto& s) { s.Click(55, 8); }, false},
      {"click between", [](auto& s) { s.Click(40, 7).Enter(); }, true},
      {"click past NIE", [](auto& s) { s.Click(56, 7).Enter(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    c.script(t);
    EXPECT_EQ(AskYesNo(0, 3, 15, 7, std::string(30, 'q'), "drugi", ""), c.yes);
    // Tells a miss from a hit where the answer is the same: a click at column 40 taken as TAK
    // would also return true, but the Enter after it would stay in the script.
    EXPECT_TRUE(t.ScriptDone());
    EXPECT_EQ(Windows.count, 0);
  }
}

TEST_F(MessageBoxTest, AskYesNoPressColours) {
  const uint8_t press = MakeAttr(14, 5);
  // The press is on mouse row 8, the shadow row under the buttons, and still recolours the label
  // on screen row 8. The shadow cell at column 58 and the other button keep their colours.
  t.MouseTo(48, 8, 1).Then([&] {
    ExpectAttrs(49, 57, 8, press);
    EXPECT_EQ(CellAt(58, 8).attr, MakeAttr(0, 7));
    EXPECT_EQ(CellAt(28, 8).attr, MakeAttr(15, 1));
  });
  t.MouseTo(48, 8, 0);
  EXPECT_FALSE(AskYesNo(0, 3, 15, 7, std::string(30, 'q'), "drugi", ""));

  t.MouseTo(27, 7, 1).Then([&] {
    ExpectAttrs(28, 36, 8, press);
    EXPECT_EQ(CellAt(37, 8).attr, MakeAttr(0, 7));
    EXPECT_EQ(CellAt(49, 8).attr, MakeAttr(15, 1));
  });
  t.MouseTo(27, 7, 0);
  EXPECT_TRUE(AskYesNo(0, 3, 15, 7, std::string(30, 'q'), "drugi", ""));
  EXPECT_TRUE(t.ScriptDone());
}

// --- I/O error messages -----------------------------------------------------

TEST_F(MessageBoxTest, ReportIoErrorZeroShowsNothing) {
  FillBackground();
  Image before = Snapshot();
  EXPECT_FALSE(ReportIoError(0));  // an empty script would throw if it waited
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_EQ(t.presents, 0);
}

TEST_F(MessageBoxTest, ReportIoErrorMessages) {
  // Codes 1, 153, 999 and 65535 have no text of their own and get the general message; 153 lies
  // between known codes and 65535 is the largest uint16_t.
  const struct {
    uint16_t code;
    const char* text;
  } cases[] = {
      {2, "Nie odnaleziono zbioru !"},
      {3, "Nie odnaleziono ścieżki !"},
      {5, "Dostęp do zbioru nie jest dozwolony !"},
      {6, "Błędna operacja na zbiorze !"},
      {8, "Brak pamięci !"},
      {10, "Błędne środowisko !"},
      {11, "Błędny format !"},
      {12, "Błędny kod dostępu do zbioru !"},
      {15, "Błędne oznaczenie napędu !"},
      {18, "Brak większej liczby zbiorów !"},
      {100, "Błąd podczas odczytywania z dysku !"},
      {101, "Błąd podczas zapisywania na dysku !"},
      {103, "Plik nie jest otwarty !"},
      {150, "Dysk jest zabezpieczony przed zapisem !"},
      {151, "Nieznane urządzenie !"},
      {152, "Napęd nie jest gotowy !"},
      {154, "Błąd w danych !"},
      {155, "Błędne określenie napędu !"},
      {156, "Błąd podczas przeszukiwania dysku !"},
      {157, "Nieznany typ urządzenia !"},
      {158, "Nie odnaleziono sektora !"},
      {1, "Wystąpił nieprzewidziany błąd !"},
      {153, "Wystąpił nieprzewidziany błąd !"},
      {999, "Wystąpił nieprzewidziany błąd !"},
      {65535, "Wystąpił nieprzewidziany błąd !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MazoviaToUtf8(IoErrorMessage(c.code)), c.text);
    ClearScreen();
    const std::string number = "Błąd nr : " + std::to_string(c.code);
    // The size is taken in Mazovia, as UTF-8 bytes would overstate the width. The number line
    // cannot decide it: "Błąd nr : 65535" has 15 characters, below the minimum of 20. The text for
    // code 5 has 37, so left is 40 - 18 = 22 and the right edge 22 + 37 + 6 = 65.
    const int width = std::max<int>(20, static_cast<int>(Mz(c.text).size()));
    const int left = 40 - width / 2;
    t.Then([&] {
      EXPECT_EQ(ColumnOf(10, "Informacja"), (left + left + width + 6 - 10 + 1) / 2);
      int col = ColumnOf(12, number);
      EXPECT_NE(col, 0);
      EXPECT_EQ(CellAt(col, 12).attr, MakeAttr(14, 4));
      EXPECT_NE(ColumnOf(13, c.text), 0);
      EXPECT_EQ(CellAt(left + 2, 11).attr, MakeAttr(14, 4));
      EXPECT_EQ(RowText(15, left + 3, left + 14), " Dobrze ◄┘ ▄");
      EXPECT_EQ(CellAt(left + 1, 16).ch, 0xC0);
    });
    t.Enter();
    EXPECT_TRUE(ReportIoError(c.code));
    EXPECT_TRUE(t.ScriptDone());
  }
}

// --- ClickedIn ---------------------------------------------------------------

TEST_F(MessageBoxTest, ClickedIn) {
  struct Case {
    int col, row;
    // Bit mask of the held buttons, while button is a number counted from 1: button n matches bit
    // n - 1, so mask 4 is button 3 and mask 2 is no press of button 1.
    uint8_t buttons;
    int button;
    bool hit;
  };
  const Case cases[] = {
      {10, 5, 1, 1, true},  {20, 6, 1, 1, true},  {21, 5, 1, 1, false}, {10, 4, 1, 1, false},
      {15, 5, 0, 1, false}, {15, 5, 2, 1, false}, {15, 5, 2, 2, true},  {15, 5, 4, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " b" << int(c.buttons));
    ClearScreen();
    t.MouseTo(c.col, c.row, c.buttons);
    WaitForInput();
    // The last two arguments are wait and highlight. The rectangle includes its end column and
    // row, and the mouse position is recorded on a miss as well.
    EXPECT_EQ(ClickedIn(10, 5, 20, 6, c.button, false, true), c.hit);
    EXPECT_EQ(LastMouseCol, c.col);
    EXPECT_EQ(LastMouseRow, c.row);
    // Highlight covers 1-based columns 11..21, rows 6..7 only on a hit.
    uint8_t inside = c.hit ? MakeAttr(PressFg, PressBg) : 0x07;
    ExpectAttrs(11, 21, 6, inside);
    ExpectAttrs(11, 21, 7, inside);
    EXPECT_EQ(CellAt(10, 6).attr, 0x07);
    EXPECT_EQ(CellAt(22, 7).attr, 0x07);
    EXPECT_EQ(CellAt(11, 8).attr, 0x07);
  }

  // Without highlight nothing is painted; with wait the release is consumed.
  ClearScreen();
  t.MouseTo(12, 5, 1);
  WaitForInput();
  // Still held, then released: with wait set, ClickedIn has to go through both steps before it
  // returns, which leaves the script empty and button 1 up.
  t.MouseTo(13, 5, 1).MouseTo(13, 5, 0);
  EXPECT_TRUE(ClickedIn(10, 5, 20, 6, 1, true, false));
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_FALSE(MouseButtonDown(1));
  EXPECT_EQ(CellAt(13, 6).attr, 0x07);

  // No mouse: never clicked.
  t.MouseTo(12, 5, 1);
  WaitForInput();
  // Switched off after the press has been taken in, so it is the flag and not a missing press that
  // makes the call return false.
  MousePresent = false;
  EXPECT_FALSE(ClickedIn(10, 5, 20, 6, 1, false, true));
  EXPECT_EQ(CellAt(13, 6).attr, 0x07);
}

// --- Scroll bars --------------------------------------------------------------

TEST_F(MessageBoxTest, ScrollBarThumb) {
  // The thumb is (length - 2) * (a + b - 1) / total, rounded to the nearest and kept within 0 ..
  // length - 2; a total of 0 or less gives 0. For length 12, a 1, total 4 and b 3 that is 10 * 3 /
  // 4 = 7.5, so 8. With a total of 2000000000 the product 20 * 1999999999 no longer fits in 32
  // bits.
  struct Case {
    int length;
    int32_t a, total, b;
    int thumb;
  };
  const Case cases[] = {
      {12, 1, 4, 1, 3},    // 2.5 rounds up
      {12, 1, 4, 3, 8},    // 7.5 rounds up
      {12, 1, 3, 1, 3},    // 3.33
      {12, 1, 3, 2, 7},    // 6.67
      {12, 1, 10, 0, 0},   // first item
      {12, 0, 100, 0, 0},  // -0.1 rounds to 0
      {12, 0, 5, 0, 0},    // -2 stays on the track
      {12, 1, 4, 10, 10},  // past the end stays on the track
      {12, 1, 0, 5, 0},    // no total
      {12, 1, -3, 5, 0},
      {22, 0, 2000000000, 2000000000, 20},  // no overflow
      {22, 0, 2000000000, 1000000001, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "+" << c.b << "/" << c.total);
    EXPECT_EQ(VerticalScrollBar(70, 2, c.length, 255, c.a, c.total, c.b), c.thumb);
    EXPECT_EQ(HorizontalScrollBar(2, 24, c.length, 255, c.a, c.total, c.b), c.thumb);
  }
}

TEST_F(MessageBoxTest, ScrollBarDrawing) {
  const uint8_t white = MakeAttr(15, 0);
  // Vertical: columns 70..71, rows 3..15 (length 12), thumb 3 on row 7.
  FillArea(1, 1, 80, 25, 2, 1, 'x');
  EXPECT_EQ(VerticalScrollBar(70, 3, 12, 255, 1, 4, 1), 3);
  // A bar covers length + 1 cells with an arrow at both ends. Thumb position 0 is the cell right
  // after the first arrow, so position 3 is row 3 + 1 + 3 = 7. Cells drawn outside the bar would
  // break the field of 'x'.
  for (int row = 3; row <= 15; ++row) {
    uint8_t ch = row == 3 ? 0x1E : row == 15 ? 0x1F : row == 7 ? 0xDB : 0xB1;
    for (int col = 70; col <= 71; ++col) {
      EXPECT_EQ(CellAt(col, row).ch, ch) << col << "," << row;
      EXPECT_EQ(CellAt(col, row).attr, white);
    }
    EXPECT_EQ(CellAt(69, row).ch, 'x');
    EXPECT_EQ(CellAt(72, row).ch, 'x');
  }
  EXPECT_EQ(CellAt(70, 2).ch, 'x');
  EXPECT_EQ(CellAt(70, 16).ch, 'x');

  // Horizontal: columns 10..22 of row 20, thumb 8 in column 19.
  EXPECT_EQ(HorizontalScrollBar(10, 20, 12, 255, 1, 4, 3), 8);
  for (int col = 9; col <= 23; ++col) {
    uint8_t ch = col == 9 || col == 23 ? 'x' : col == 10 ? 0x11 : col == 22 ? 0x10 : col == 19 ? 0xDB : 0xB1;
    EXPECT_EQ(CellAt(col, 20).ch, ch) << col;
  }
  EXPECT_EQ(CellAt(10, 19).ch, 'x');
  EXPECT_EQ(CellAt(10, 21).ch, 'x');
}

TEST_F(MessageBoxTest, ScrollBarRedrawsOnlyOnChange) {
  // The thumb position drawn last time. Drawing is skipped when it equals the new one, 3 here, yet
  // the position is still returned; 255 matches no position and so forces a draw.
  struct Case {
    int prev;
    bool draws;
  };
  for (const Case& c : {Case{3, false}, Case{255, true}, Case{2, true}, Case{0, true}}) {
    SCOPED_TRACE(c.prev);
    FillArea(1, 1, 80, 25, 2, 1, 'x');
    Image before = Snapshot();
    EXPECT_EQ(VerticalScrollBar(70, 3, 12, c.prev, 1, 4, 1), 3);
    EXPECT_EQ(Snapshot() != before, c.draws);
    before = Snapshot();
    EXPECT_EQ(HorizontalScrollBar(10, 20, 12, c.prev, 1, 4, 1), 3);
    EXPECT_EQ(Snapshot() != before, c.draws);
  }
}

// --- Batch runs ----------------------------------------------------------------

TEST_F(MessageBoxTest, BatchDialogsDoNotWait) {
  FillBackground();
  Image before = Snapshot();
  // No input is queued, so a dialog that waited would throw. In batch mode a box becomes one line
  // on stderr: the title, a colon, then the non-empty lines joined by a space, with outer blanks
  // trimmed from each part.
  Dialogs.batch = true;
  testing::internal::CaptureStderr();
  ReportIoError(3);
  MessageBox(0, 5, 15, 3, Mz("  Uwaga "), Mz(" Zbiór zapisany "), "", Mz("Koniec"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Informacja: Błąd nr : 3 Nie odnaleziono ścieżki !\nUwaga: Zbiór zapisany Koniec\n");

  std::vector<std::string> got;
  Dialogs.report = [&](std::string_view title, std::string_view lines) {
    got.push_back(std::string(title) + "|" + std::string(lines));
  };
  MessageBox(0, 5, 15, 3, "", "", Mz("Gotowe"), "");
  // In batch mode a question is answered no and not reported, so got holds just the one message.
  EXPECT_FALSE(AskYesNo(0, 5, 15, 3, "Czy?", "", ""));
  EXPECT_EQ(got, std::vector<std::string>{"|Gotowe"});
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_EQ(Windows.count, 0);
}

}  // namespace
