#include "ui/menu_bar.h"

#include <gtest/gtest.h>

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

constexpr int kFg = 15, kBg = 1, kHi = 3, kGrey = 7;
const uint8_t kNormal = MakeAttr(kFg, kBg);
const uint8_t kHighlight = MakeAttr(kFg, kHi);
const uint8_t kDisabled = MakeAttr(kGrey, kBg);

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    term::SetCurrent(&t);
    ResetWindowStack();
    ResetMouseState();
    MousePresent = true;
    ClearScreen();
  }
  void TearDown() override {
    FreeMenuBar(menu);
    ResetMouseState();
    term::SetCurrent(nullptr);
  }

  // The program's parameters, with the gap kept (bar width 0) unless given.
  void Init(int current_menu = 1, int current_item = 1, int bar_width = 0, int gap = 2) {
    InitMenuBar(4, 2, current_menu, current_item, gap, bar_width, kFg, kBg, kHi, kGrey, 2, 0, 1,
                1, 0, 0, 0, menu);
  }

  // Title 1 "Plik" at 4..7:      1 Aaaa, 2 sep, 3 Bbbb (disabled), 4 Cccc, 5 sep
  // Title 2 "Proces" at 10..15:  1 Xx, 2 Yy, 3 Zz
  // Title 3 "Wyjscie" at 18..24: no items
  // Title 4 "Opcje" at 27..31:   1 Qq, 2 Rr
  void BuildSample(int current_menu = 1, int current_item = 1) {
    Init(current_menu, current_item);
    for (const char* title : {"Plik", "Proces", "Wyjscie", "Opcje"}) AddMenuTitle(title, menu);
    AddMenuItem(1, "Aaaa", 11, menu);
    AddMenuSeparator(1, menu);
    AddMenuItem(1, "Bbbb", 12, menu);
    AddMenuItem(1, "Cccc", 13, menu);
    AddMenuSeparator(1, menu);
    DisableMenuItem(1, 3, menu);
    AddMenuItem(2, "Xx", 21, menu);
    AddMenuItem(2, "Yy", 22, menu);
    AddMenuItem(2, "Zz", 23, menu);
    AddMenuItem(4, "Qq", 41, menu);
    AddMenuItem(4, "Rr", 42, menu);
    ShowMenu(menu);
  }

  // Attribute of the drop-down row of item n at the first highlighted column.
  uint8_t ItemAttr(int n) const {
    int l = 4 + (menu.CurrentMenu == 2 ? 6 : menu.CurrentMenu == 4 ? 23 : 0) - menu.DropDownShift;
    return CellAt(l + 2, 2 + n + 1).attr;
  }

  // Presses the left button at a screen cell (1-based) and lets the engine
  // follow the rest of the script; returns its result.
  bool Drag() {
    WaitForInput();  // delivers the press
    bool chosen = HandleMenuInput(0, 0, menu);
    EXPECT_TRUE(t.ScriptDone());
    return chosen;
  }
  // Mouse report at a 1-based screen cell.
  void MouseAt(int col, int row, uint8_t buttons) { t.MouseTo(col - 1, row - 1, buttons); }

  term::HeadlessTerminal t;
  MenuBar menu;
};

TEST_F(MenuBarTest, MainMenuTitlesSpreadOverTheBar) {
  Init(1, 1, 76);
  const std::vector<std::pair<const char*, int>> titles = {
      {"Plik", 4},  {"Proces", 10},  {"Słownik", 18},     {"Standard", 27}, {"Linia", 37},
      {"Dodatki", 44}, {"Opcje", 53}, {"Informacje", 60}, {"Wyjscie", 72}};
  for (const auto& [title, col] : titles) AddMenuTitle(Mz(title), menu);
  ShowMenu(menu);

  EXPECT_EQ(menu.TitleGap, 2);
  for (const auto& [title, col] : titles) {
    String255 text = Mz(title);
    SCOPED_TRACE(title);
    EXPECT_EQ(ScreenText(2, col, col + static_cast<int>(text.size()) - 1), text.str());
    EXPECT_EQ(CellAt(col, 2).attr, col == 4 ? kHighlight : kNormal);
  }
  EXPECT_EQ(menu.BarDrawn, 1);
  EXPECT_EQ(menu.DropDownOpen, 0);  // "Plik" has no items here
}

TEST_F(MenuBarTest, TitleGapFromBarWidth) {
  struct Case {
    std::vector<int> lengths;
    int bar_width, gap, expected;
  };
  const Case cases[] = {
      {{7, 7, 6, 6, 6, 6, 6, 6}, 76, 2, 3},  // 26 / 7 = 3.7
      {{7, 7, 6, 6, 6, 6, 6, 6}, 78, 2, 3},  // 28 / 7 = 4 makes 78 columns: one less
      {{7, 7, 6, 6, 6, 6, 6, 6}, 0, 4, 3},   // a kept gap is shortened the same way
      {{7, 7, 6, 6, 6, 6, 6, 6}, 0, 2, 2},
      {{4}, 76, 2, 2},                       // one title: nothing to spread
      {{40, 40}, 76, 2, 0},                  // titles wider than the bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lengths.size() << " titles, width " << c.bar_width
                                    << ", gap " << c.gap);
    ClearScreen();
    Init(1, 1, c.bar_width, c.gap);
    for (int len : c.lengths) AddMenuTitle(std::string(len, 'T'), menu);
    DrawMenuBar(menu);
    EXPECT_EQ(menu.TitleGap, c.expected);
    int last = 4 + (static_cast<int>(c.lengths.size()) - 1) * c.expected;
    for (std::size_t i = 0; i + 1 < c.lengths.size(); ++i) last += c.lengths[i];
    EXPECT_EQ(CellAt(last, 2).ch, 'T');
    EXPECT_EQ(CellAt(last - 1, 2).ch, c.expected == 0 ? 'T' : ' ');
    FreeMenuBar(menu);
  }
}

TEST_F(MenuBarTest, DropDownLayout) {
  BuildSample();
  // Window 4..13 over rows 3..9 (W = 6, five items), its padded frame one
  // column in, items at column 7.
  EXPECT_EQ(menu.DropDownOpen, 1);
  EXPECT_NE(menu.DropDownHandle, 0);
  EXPECT_EQ(ScreenText(3, 4, 13), " \xDA" + std::string(6, '\xC4') + "\xBF ");
  EXPECT_EQ(ScreenText(9, 4, 13), " \xC0" + std::string(6, '\xC4') + "\xD9 ");
  EXPECT_EQ(CellAt(4, 3).attr, kNormal);
  EXPECT_EQ(CellAt(14, 4).attr, 0x08);  // shadow
  EXPECT_EQ(ScreenText(4, 7, 10), "Aaaa");
  EXPECT_EQ(ScreenText(5, 4, 13), std::string(" \xC3") + std::string(6, '\xC4') + "\xB4 ");
  EXPECT_EQ(ScreenText(6, 7, 10), "Bbbb");
  EXPECT_EQ(CellAt(7, 6).attr, kDisabled);
  EXPECT_EQ(CellAt(7, 7).attr, kNormal);
  // The highlight covers columns L+2 .. L+W+1 of the current item only.
  EXPECT_EQ(CellAt(5, 4).attr, kNormal);
  for (int col = 6; col <= 11; ++col) EXPECT_EQ(CellAt(col, 4).attr, kHighlight) << col;
  EXPECT_EQ(CellAt(12, 4).attr, kNormal);
  EXPECT_EQ(CellAt(4, 2).attr, kHighlight);
}

TEST_F(MenuBarTest, DropDownMovesLeftToFitTheScreen) {
  struct Case {
    int title, label_length, shift, left, right;
  };
  // Main menu: "Informacje" starts at 60, "Wyjscie" at 72; W = label + 2.
  const Case cases[] = {
      {8, 10, 0, 60, 75},
      {9, 1, 0, 72, 78},   // P + W = 75: fits as it is
      {9, 2, 1, 71, 78},   // P + W = 76
      {9, 28, 27, 45, 78},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.title << "/" << c.label_length);
    ResetWindowStack();
    ClearScreen();
    Init(c.title, 1, 76);
    for (const char* title : {"Plik", "Proces", "Słownik", "Standard", "Linia", "Dodatki",
                              "Opcje", "Informacje", "Wyjscie"})
      AddMenuTitle(Mz(title), menu);
    AddMenuItem(c.title, std::string(c.label_length, 'w'), 1, menu);
    ShowMenu(menu);
    EXPECT_EQ(menu.DropDownShift, c.shift);
    EXPECT_EQ(CellAt(c.left + 1, 3).ch, 0xDA);
    EXPECT_EQ(CellAt(c.right - 1, 3).ch, 0xBF);
    EXPECT_EQ(CellAt(c.right, 4).attr, kNormal);
    EXPECT_EQ(CellAt(c.right + 1, 4).attr, 0x08);
    EXPECT_EQ(ScreenText(4, c.left + 3, c.left + 2 + c.label_length),
              std::string(c.label_length, 'w'));
    FreeMenuBar(menu);
  }
}

TEST_F(MenuBarTest, CloseDropDownRestoresTheScreen) {
  WriteAt(1, 4, 4, 0, std::string(80, 'x'));
  BuildSample();
  EXPECT_EQ(CellAt(7, 4).ch, 'A');
  CloseDropDown(menu);
  EXPECT_EQ(menu.DropDownOpen, 0);
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(ScreenText(4), std::string(80, 'x'));
  EXPECT_EQ(CellAt(4, 2).attr, kHighlight);  // the bar stays
}

TEST_F(MenuBarTest, RefusedDropDownClosesNoOtherWindow) {
  int mine = OpenWindow(30, 10, 40, 15, 15, 0, 0, 1, 0, 0, "", "");
  ASSERT_NE(mine, 0);
  Windows.max_windows = 1;
  BuildSample();
  EXPECT_EQ(menu.DropDownHandle, 0);
  EXPECT_EQ(menu.DropDownOpen, 0);
  EXPECT_EQ(CellAt(7, 4).ch, ' ');  // nothing drawn without a window
  CloseDropDown(menu);
  HandleMenuInput(27, 0, menu);
  EXPECT_EQ(Windows.count, 1);

  // A menu created as if its drop-down were open has no window to close either.
  InitMenuBar(4, 2, 1, 1, 2, 0, kFg, kBg, kHi, kGrey, 2, 0, 1, 1, 1, 0, 0, menu);
  CloseDropDown(menu);
  EXPECT_EQ(menu.DropDownOpen, 0);
  EXPECT_EQ(Windows.count, 1);
}

TEST_F(MenuBarTest, ArrowKeysSkipSeparatorsAndDisabledItems) {
  struct Case {
    int title, from;
    uint8_t scan;
    int expected;
  };
  const Case cases[] = {
      {1, 1, term::kDown, 4},  // over a separator and a disabled item
      {1, 4, term::kDown, 1},  // last selectable: wraps past the closing separator
      {1, 4, term::kUp, 1},
      {1, 1, term::kUp, 1},    // the last item is a separator: on from it to the first
      {2, 1, term::kUp, 3},    // first to last
      {2, 3, term::kDown, 1},  // last to first
      {2, 2, term::kUp, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.title << "/" << c.from << "/" << int(c.scan));
    ResetWindowStack();
    ClearScreen();
    BuildSample(c.title, c.from);
    ASSERT_EQ(menu.CurrentItem, c.from);
    EXPECT_FALSE(HandleMenuInput(0, c.scan, menu));
    EXPECT_EQ(menu.CurrentItem, c.expected);
    EXPECT_EQ(ItemAttr(c.expected), kHighlight);
    if (c.from != c.expected) {
      EXPECT_EQ(ItemAttr(c.from), kNormal);
    }
    FreeMenuBar(menu);
  }
}

TEST_F(MenuBarTest, DisabledCurrentItemIsLeftAtOnce) {
  BuildSample(2, 2);
  DisableMenuItem(2, 2, menu);
  EXPECT_EQ(menu.CurrentItem, 3);
  EXPECT_EQ(CellAt(13, 5).attr, kDisabled);
  EXPECT_EQ(ItemAttr(3), kHighlight);
  EnableMenuItem(2, 2, menu);
  EXPECT_EQ(CellAt(13, 5).attr, kNormal);
  DisableMenuItem(1, 2, menu);  // a separator stays one
  EXPECT_EQ(menu.Texts[1][2], "-");
}

TEST_F(MenuBarTest, LeftAndRightWrapAndReturnToTheRememberedItem) {
  BuildSample(4, 2);
  HandleMenuInput(0, term::kRight, menu);
  EXPECT_EQ(CurrentMenu(menu), 1);
  EXPECT_EQ(menu.RememberedItem[4], 2);
  EXPECT_EQ(CellAt(27, 2).attr, kNormal);
  HandleMenuInput(0, term::kLeft, menu);
  EXPECT_EQ(CurrentMenu(menu), 4);
  EXPECT_EQ(menu.CurrentItem, 2);
  EXPECT_EQ(menu.DropDownOpen, 1);
  EXPECT_EQ(CellAt(27, 2).attr, kHighlight);
  EXPECT_EQ(CellAt(4, 2).attr, kNormal);
  EXPECT_EQ(ItemAttr(2), kHighlight);
  EXPECT_EQ(Windows.count, 1);  // the old drop-down was closed
  EXPECT_EQ(MenuChoice(1, menu), 42);
  EXPECT_EQ(MenuChoice(0, menu), 2);
}

TEST_F(MenuBarTest, ClosedDropDownMovesWithoutPaintingAndEnterReopens) {
  BuildSample(2, 1);
  HandleMenuInput(27, 0, menu);
  EXPECT_EQ(menu.DropDownOpen, 0);
  std::vector<term::Cell> before(ScreenCells, ScreenCells + term::kCells);
  HandleMenuInput(0, term::kDown, menu);
  HandleMenuInput(0, term::kDown, menu);
  HandleMenuInput(0, term::kUp, menu);
  EXPECT_EQ(menu.CurrentItem, 2);
  EXPECT_EQ(std::vector<term::Cell>(ScreenCells, ScreenCells + term::kCells), before);
  HandleMenuInput(13, 0, menu);
  EXPECT_EQ(menu.DropDownOpen, 1);
  EXPECT_EQ(ItemAttr(2), kHighlight);
  EXPECT_EQ(ItemAttr(1), kNormal);
}

TEST_F(MenuBarTest, MouseDragsOverTitlesAndItemsAndChoosesOnRelease) {
  BuildSample();
  MouseAt(5, 2, 1);   // on "Plik"
  MouseAt(9, 2, 1);   // one column before "Proces"
  t.Then([&] {
    EXPECT_EQ(menu.CurrentMenu, 2);
    EXPECT_EQ(CellAt(13, 4).ch, 'X');  // its drop-down under it
  });
  MouseAt(16, 6, 1);  // item 3 "Zz", last column of the item rows
  t.Then([&] { EXPECT_EQ(ItemAttr(3), kHighlight); });
  MouseAt(13, 5, 1);  // item 2 "Yy"
  MouseAt(13, 5, 0);
  EXPECT_TRUE(Drag());
  EXPECT_EQ(CurrentMenu(menu), 2);
  EXPECT_EQ(MenuChoice(1, menu), 22);
}

TEST_F(MenuBarTest, MouseReleaseResults) {
  using Cell = std::pair<int, int>;
  struct Case {
    const char* what;
    std::vector<Cell> held;  // screen cells reported with the button down
    Cell release;
    bool chosen;
    int menu, item;
  };
  // Title 1's item rows are 4..8 over columns 6..12.
  const Case cases[] = {
      {"title without items", {{5, 2}, {19, 2}}, {19, 2}, true, 3, 1},
      {"one column after it", {{25, 2}}, {25, 2}, true, 3, 1},
      {"title with items", {{5, 2}, {11, 2}}, {11, 2}, false, 2, 1},
      {"item", {{12, 7}}, {12, 7}, true, 1, 4},
      {"disabled item", {{8, 6}}, {8, 6}, false, 1, 4},
      {"separator", {{8, 5}}, {8, 5}, false, 1, 4},
      {"dragged off the menu", {{8, 7}, {40, 20}}, {40, 20}, false, 1, 4},
      {"released at a new cell", {{5, 2}}, {8, 7}, true, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWindowStack();
    ClearScreen();
    BuildSample();
    for (const Cell& cell : c.held) MouseAt(cell.first, cell.second, 1);
    MouseAt(c.release.first, c.release.second, 0);
    EXPECT_EQ(Drag(), c.chosen);
    EXPECT_EQ(menu.CurrentMenu, c.menu);
    EXPECT_EQ(menu.CurrentItem, c.item);
    FreeMenuBar(menu);
  }
}

TEST_F(MenuBarTest, MouseOutsideTheMenuIsLeftAlone) {
  BuildSample();
  t.MouseTo(40, 20, 1).MouseTo(40, 20, 0);
  WaitForInput();
  EXPECT_FALSE(HandleMenuInput(0, 0, menu));
  EXPECT_EQ(t.ScriptLeft(), 1u);  // the engine did not wait for the release
  MousePresent = false;
  t.MouseTo(4, 1, 1);
  WaitForInput();
  WaitForInput();
  EXPECT_FALSE(HandleMenuInput(0, 0, menu));
}

TEST_F(MenuBarTest, FreeMenuBarEmptiesTheMenu) {
  BuildSample(2, 3);
  CloseDropDown(menu);
  FreeMenuBar(menu);
  EXPECT_EQ(menu.MenuCount, 0);
  EXPECT_EQ(menu.ItemCount[2], 0);
  EXPECT_TRUE(menu.Texts[2][3].empty());
  EXPECT_EQ(MenuChoice(1, menu), 0);
}

}  // namespace
