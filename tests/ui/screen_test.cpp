/*
 * Checks the text-mode drawing routines by calling them on the shared screen cells and reading
 * characters and attributes back. A typical test clears the screen or paints a field of dots,
 * makes a call, then checks the cells that should change and also their surroundings, so that a
 * stray write shows up. The blinking prompt also needs input, which it gets from a scripted
 * terminal of its own. Attributes hold the foreground in the low four bits and the background
 * above it, so colours 14 on 1 read as 0x1E.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/headless_terminal.h"
#include "ui/window_stack.h"

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    term::SetCurrent(&t);
    ResetWindowStack();
    ClearScreen();
  }
  void TearDown() override { term::SetCurrent(nullptr); }

  // Every cell outside the linear range [first, first + count) is still blank.
  static void ExpectBlankOutside(int first, int count) {
    // A count of 0 asks for a fully blank screen, attributes included. The ASSERT leaves just this
    // helper at the first wrong cell, so the calling test goes on.
    for (int i = 0; i < term::kCells; ++i) {
      if (i >= first && i < first + count) continue;
      ASSERT_EQ(ScreenCells[i], (term::Cell{' ', 0x07})) << "cell " << i;
    }
  }

  term::HeadlessTerminal t;
};

std::string Repeat(int n, char c) { return std::string(n, c); }

TEST_F(ScreenTest, WriteAtWrapsAtTheRightEdgeAndStopsAtTheLastCell) {
  struct Case {
    int col, row, len;
    int first_col, first_row, written;  // written 0: nothing at all
  } cases[] = {
      {75, 1, 10, 75, 1, 10},  // continues in column 1 of row 2
      {75, 25, 10, 75, 25, 6},  // stops after column 80 of row 25
      {80, 25, 1, 80, 25, 1},
      {81, 1, 2, 1, 2, 2},      // a column past 80 is the next row's start
      {0, 5, 3, 0, 0, 0},
      {5, 0, 3, 0, 0, 0},
      {1, 26, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "col " << c.col << " row " << c.row);
    ClearScreen();
    std::string text;
    for (int i = 0; i < c.len; ++i) text += static_cast<char>('A' + i);
    WriteAt(c.col, c.row, 14, 1, text);
    // With nothing written this is (0 - 1) * 80 - 1 = -81, which with a count of 0 excludes no
    // cell, so the whole screen is checked. For column 75 of row 25 it is 1994, leaving six cells
    // up to the last one, 1999.
    int first = (c.first_row - 1) * 80 + (c.first_col - 1);
    for (int i = 0; i < c.written; ++i)
      EXPECT_EQ(ScreenCells[first + i], (term::Cell{static_cast<uint8_t>('A' + i), 0x1E}));
    ExpectBlankOutside(first, c.written);
  }
}

TEST_F(ScreenTest, FillAreaCutsEachRowToEightyCharacters) {
  FillArea(1, 3, 120, 4, 2, 0, 'x');
  EXPECT_EQ(ScreenText(3), Repeat(80, 'x'));
  EXPECT_EQ(ScreenText(4), Repeat(80, 'x'));
  EXPECT_EQ(CellAt(80, 4).attr, 0x02);
  ExpectBlankOutside(2 * 80, 160);

  // Started further right, the 80 characters run on into the next row.
  ClearScreen();
  // The 126 columns from 75 to 200 are cut to 80, which fill cells 794 to 873, up to column 74 of
  // row 11.
  FillArea(75, 10, 200, 10, 2, 0, 'y');
  ExpectBlankOutside(9 * 80 + 74, 80);

  ClearScreen();
  FillArea(5, 5, 4, 6, 2, 0, 'z');  // reversed
  FillArea(5, 6, 6, 5, 2, 0, 'z');
  ExpectBlankOutside(0, 0);
}

TEST_F(ScreenTest, SetAttrAreaChangesOnlyAttributesAndRefusesOffScreenBounds) {
  WriteAt(1, 1, 7, 0, Repeat(80, 'q'));
  SetAttrArea(3, 1, 5, 1, 15, 4);
  EXPECT_EQ(ScreenText(1), Repeat(80, 'q'));
  for (int x = 1; x <= 80; ++x)
    EXPECT_EQ(CellAt(x, 1).attr, x >= 3 && x <= 5 ? 0x4F : 0x07) << x;

  // One bound off the screen refuses the whole call, where FillArea cuts the width instead.
  struct Bounds { int x1, y1, x2, y2; } refused[] = {
      {0, 1, 5, 1}, {1, 0, 5, 1}, {1, 1, 81, 1}, {1, 1, 5, 26}};
  for (const Bounds& b : refused) {
    ClearScreen();
    SetAttrArea(b.x1, b.y1, b.x2, b.y2, 15, 4);
    ExpectBlankOutside(0, 0);
  }
  SetAttrArea(1, 25, 80, 25, 15, 4);
  EXPECT_EQ(CellAt(80, 25).attr, 0x4F);
}

TEST_F(ScreenTest, WriteCentredRoundsHalvesAwayFromZero) {
  // The start column is (x1 + x2 - len) / 2 with halves rounded away from zero: (20 + 62 - 15) / 2
  // = 33.5 becomes 34. A result below 1 draws nothing, and col is then given as 0.
  struct Case { int x1, x2, len, col; } cases[] = {
      {20, 62, 15, 34},  // 33.5
      {1, 10, 4, 4},     // 3.5
      {1, 10, 5, 3},
      {2, 2, 3, 1},      // 0.5
      {1, 2, 3, 0},      // 0: nothing
      {1, 1, 3, 0},      // -0.5 gives -1: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2 << " len " << c.len);
    ClearScreen();
    WriteCentred(c.x1, c.x2, 7, 15, 3, Repeat(c.len, '#'));
    if (c.col == 0) {
      ExpectBlankOutside(0, 0);
    } else {
      EXPECT_EQ(ScreenText(7, c.col, c.col + c.len - 1), Repeat(c.len, '#'));
      ExpectBlankOutside(6 * 80 + c.col - 1, c.len);
    }
  }
}

TEST_F(ScreenTest, DrawFrameStylesAndInset) {
  struct Case {
    // An inset of 1 moves the vertical lines one column inwards and leaves blank pads outside
    // them; the top and bottom rows stay where they are.
    int style, inset;
    std::string top, middle, bottom;  // columns 10..16 of rows 2, 3 and 5
  } cases[] = {
      {1, 0, "\xC9\xCD\xCD\xCD\xCD\xCD\xBB", "\xBA.....\xBA", "\xC8\xCD\xCD\xCD\xCD\xCD\xBC"},
      {2, 0, "\xDA\xC4\xC4\xC4\xC4\xC4\xBF", "\xB3.....\xB3", "\xC0\xC4\xC4\xC4\xC4\xC4\xD9"},
      {2, 1, " \xDA\xC4\xC4\xC4\xBF ", " \xB3 . \xB3 ", " \xC0\xC4\xC4\xC4\xD9 "},
      {0, 0, "       ", " ..... ", "       "},
      {5, 0, "       ", " ..... ", "       "},  // unknown styles draw blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " inset " << c.inset);
    ClearScreen();
    FillArea(1, 1, 80, 25, 7, 0, '.');
    DrawFrame(10, 2, 16, 5, 14, 1, c.style, c.inset);
    EXPECT_EQ(ScreenText(2, 9, 17), "." + c.top + ".");
    EXPECT_EQ(ScreenText(3, 9, 17), "." + c.middle + ".");
    EXPECT_EQ(ScreenText(4, 9, 17), "." + c.middle + ".");
    EXPECT_EQ(ScreenText(5, 9, 17), "." + c.bottom + ".");
    EXPECT_EQ(ScreenText(1, 9, 17), ".........");
    EXPECT_EQ(ScreenText(6, 9, 17), ".........");
    // The frame's cells, pads included, take the frame colours; the inside keeps its own.
    EXPECT_EQ(CellAt(10, 3).attr, 0x1E);
    EXPECT_EQ(CellAt(16, 5).attr, 0x1E);
    EXPECT_EQ(CellAt(13, 3).attr, 0x07);
  }
}

TEST_F(ScreenTest, DrawFrameWithInsetFromColumnTenToThirty) {
  DrawFrame(10, 4, 30, 8, 15, 3, 2, 1);
  for (int y = 5; y <= 7; ++y) {
    EXPECT_EQ(CellAt(11, y).ch, 0xB3);
    EXPECT_EQ(CellAt(29, y).ch, 0xB3);
    EXPECT_EQ(CellAt(10, y), (term::Cell{' ', 0x3F}));
    EXPECT_EQ(CellAt(30, y), (term::Cell{' ', 0x3F}));
  }
}

TEST_F(ScreenTest, InsetFrameTwoColumnsWideStaysInsideItsColumns) {
  FillArea(1, 1, 80, 25, 7, 0, '.');
  DrawFrame(10, 2, 11, 5, 15, 3, 2, 1);
  EXPECT_EQ(ScreenText(2, 9, 12), ".\xDA\xBF.");
  EXPECT_EQ(ScreenText(3, 9, 12), ".\xB3\xB3.");
  EXPECT_EQ(ScreenText(5, 9, 12), ".\xC0\xD9.");
}

TEST_F(ScreenTest, DrawFrameRefusesDegenerateRectanglesAndHighStyles) {
  DrawFrame(10, 4, 10, 8, 15, 3, 1, 0);
  DrawFrame(10, 4, 20, 4, 15, 3, 1, 0);
  // Style 128 is refused outright, while style 5 in the test above draws blanks. The check can
  // tell the two apart, since blanks in 15 on 3 would change the attributes.
  DrawFrame(10, 4, 20, 8, 15, 3, 128, 0);
  ExpectBlankOutside(0, 0);
}

TEST_F(ScreenTest, DrawSeparatorJoinsTheSidesOfItsFrame) {
  // The tee pieces stand in the columns where DrawFrame puts its vertical lines for the same style
  // and inset, so inset 1 moves them in to columns 11 and 17.
  struct Case { int style, inset; std::string line; } cases[] = {
      // A frame from column 10 to 10 + 5 + 3 = 18.
      {1, 0, "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9"},
      {2, 0, "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4"},
      {2, 1, " \xC3\xC4\xC4\xC4\xC4\xC4\xB4 "},
  };
  for (const Case& c : cases) {
    ClearScreen();
    FillArea(1, 1, 80, 25, 7, 0, '.');
    DrawSeparator(10, 4, 5, 15, 3, c.style, c.inset);
    EXPECT_EQ(ScreenText(4, 9, 19), "." + c.line + ".") << c.style << c.inset;
    EXPECT_EQ(CellAt(18, 4).attr, 0x3F);
  }
}

TEST_F(ScreenTest, DrawBoxEdgesAreTwoColumnsWide) {
  DrawBox(1, 1, 5, 4, 15, 0, 0, 0);
  // The two shades meet at the corners: the top row is a up to its last cell, the bottom row is b
  // from its second. Top and bottom are one row high, and the middle is not drawn.
  const std::string a = "\xB2", b = "\xB0";
  EXPECT_EQ(ScreenText(1, 1, 5), a + a + a + a + b);
  EXPECT_EQ(ScreenText(2, 1, 5), a + a + " " + b + b);
  EXPECT_EQ(ScreenText(3, 1, 5), a + a + " " + b + b);
  EXPECT_EQ(ScreenText(4, 1, 5), a + b + b + b + b);

  struct Case { int sunken, solid; uint8_t first, second; } cases[] = {
      {0, 0, 0xB2, 0xB0}, {0, 1, 0xDB, ' '}, {1, 0, 0xB0, 0xB2}, {1, 1, ' ', 0xDB}};
  for (const Case& c : cases) {
    ClearScreen();
    FillArea(1, 1, 80, 25, 7, 0, '.');
    DrawBox(10, 10, 20, 15, 15, 0, c.sunken, c.solid);
    EXPECT_EQ(CellAt(10, 10).ch, c.first);
    EXPECT_EQ(CellAt(11, 12).ch, c.first);
    EXPECT_EQ(CellAt(20, 15).ch, c.second);
    EXPECT_EQ(CellAt(19, 12).ch, c.second);
    EXPECT_EQ(CellAt(12, 12).ch, '.');
  }
}

TEST_F(ScreenTest, DrawButtonMarksHotkeyAndShadow) {
  const uint8_t text = 0x1F, hot = 0x0E, right = 0x30, below = 0x70;
  // " Dobrze (*<Enter>*)  " at column 10.
  DrawButton(10, 5, 15, 1, 0, 3, 7, 14, 0, 0, " Dobrze (*\x11\xD9*)  ");
  EXPECT_EQ(ScreenText(5, 10, 23), "  Dobrze \x11\xD9 \xDC ");
  for (int x = 11; x <= 21; ++x) EXPECT_EQ(CellAt(x, 5).attr, x == 19 || x == 20 ? hot : text) << x;
  EXPECT_EQ(CellAt(22, 5), (term::Cell{0xDC, right}));
  EXPECT_EQ(CellAt(11, 6), (term::Cell{' ', 0x07}));
  for (int x = 12; x <= 22; ++x) EXPECT_EQ(CellAt(x, 6), (term::Cell{0xDF, below})) << x;
  EXPECT_EQ(CellAt(23, 6), (term::Cell{' ', 0x07}));

  ClearScreen();
  DrawButton(10, 5, 15, 4, 0, 3, 7, 14, 0, 0, " Anuluj (*Esc*)  ");
  EXPECT_EQ(ScreenText(5, 11, 23), " Anuluj Esc \xDC");
  for (int x = 11; x <= 22; ++x)
    EXPECT_EQ(CellAt(x, 5).attr, x >= 19 && x <= 21 ? hot : 0x4F) << x;

  ClearScreen();
  DrawButton(10, 5, 15, 4, 0, 3, 7, 14, 0, 1, " Anuluj (*Esc*)  ");
  EXPECT_EQ(ScreenText(5, 11, 23), " Anuluj Esc  ");
  EXPECT_EQ(ScreenText(6), Repeat(80, ' '));
}

TEST_F(ScreenTest, DrawButtonWithoutAMarkPairDrawsNoText) {
  // In "(*)" one star cannot serve both marks, and a closing mark before the opening one makes no
  // pair either.
  for (const char* label : {" Ok  ", " Ok *) ", " (* Ok ", "(*)  ", "*) (*x "}) {
    SCOPED_TRACE(label);
    ClearScreen();
    DrawButton(10, 5, 15, 1, 0, 3, 7, 14, 0, 1, label);
    ExpectBlankOutside(0, 0);
  }
}

TEST_F(ScreenTest, ScrollCountsFromZeroAndBlanksTheNewLines) {
  auto paint = [] {
    for (int y = 1; y <= 4; ++y) WriteAt(1, y, 7, 0, Repeat(80, static_cast<char>('0' + y)));
  };
  struct Case {
    bool up;
    // Zero-based and inclusive, so 79 is the last column and 80 refuses the call. In the third
    // case the block is screen columns 3..5 of rows 2..4: two lines up brings row 4 to row 2 and
    // leaves rows 3 and 4 blank there.
    int left, top, right, bottom, lines;
    std::string rows[4];  // columns 1..6 of rows 1..4 afterwards
  } cases[] = {
      {true, 0, 0, 79, 2, 1, {"222222", "333333", "      ", "444444"}},
      {false, 0, 0, 79, 2, 1, {"      ", "111111", "222222", "444444"}},
      {true, 2, 1, 4, 3, 2, {"111111", "224442", "33   3", "44   4"}},
      {true, 0, 0, 79, 3, 9, {"      ", "      ", "      ", "      "}},
      {true, 0, 0, 80, 3, 1, {"111111", "222222", "333333", "444444"}},  // off screen
      {true, 0, 0, 79, 3, 0, {"111111", "222222", "333333", "444444"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.up ? "up " : "down ") << c.left << "," << c.top << ","
                                    << c.right << "," << c.bottom << " by " << c.lines);
    ClearScreen();
    paint();
    (c.up ? ScrollUp : ScrollDown)(c.left, c.top, c.right, c.bottom, c.lines, 2, 5);
    for (int y = 1; y <= 4; ++y) EXPECT_EQ(ScreenText(y, 1, 6), c.rows[y - 1]) << "row " << y;
  }
  ClearScreen();
  paint();
  ScrollUp(0, 0, 79, 2, 1, 2, 5);
  // A new blank line takes the colours passed in, 2 on 5, while moved rows bring their own
  // attributes along.
  EXPECT_EQ(CellAt(1, 3).attr, 0x52);
  EXPECT_EQ(CellAt(1, 2).attr, 0x07);
}

TEST_F(ScreenTest, BlinkPromptBlinksUntilTabEnterOrEscThenBlanksTheText) {
  struct Case { uint8_t end; } cases[] = {{9}, {13}, {27}};
  for (const Case& c : cases) {
    ClearScreen();
    term::HeadlessTerminal blink;
    term::SetCurrent(&blink);
    // The callback runs after two keys that must not end the prompt and finds the text with the
    // blink bit 0x80 set. The ending key then blanks the text and clears that bit.
    blink.Key('a')
        .Ext(0x3B)
        .Then([] { EXPECT_EQ(CellAt(5, 2), (term::Cell{'W', 0x80 | 0x1E})); })
        .Key(c.end);
    EXPECT_EQ(BlinkPrompt(5, 2, 14, 1, "Wait"), c.end);
    EXPECT_TRUE(blink.ScriptDone());
    EXPECT_EQ(ScreenText(2, 5, 8), "    ");
    EXPECT_EQ(CellAt(5, 2).attr, 0x1E);
    // blink is destroyed at the end of this pass, so the global pointer has to go back to t first.
    term::SetCurrent(&t);
  }
}

}  // namespace
