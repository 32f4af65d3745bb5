// The shortcut tables and the main menu's contents.
#include "app/shortcuts.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/menu_bar.h"
#include "ui/screen.h"

namespace {

class ShortcutTest : public HeadlessTest {
 protected:
  // Puts one scripted key into the keyboard buffer and decodes it.
  bool Decode() {
    WaitForInput();
    bool taken = DecodeShortcut();
    EXPECT_TRUE(KeyPressed()) << "the key stays in the buffer";
    FlushKeyboard();
    return taken;
  }
};

TEST_F(ShortcutTest, EveryShortcut) {
  enum Kind { kPlain, kAlt, kCtrl };
  const struct { Kind kind; char key; int menu, item; } kCases[] = {
      {kAlt, '1', 5, 1}, {kAlt, '4', 5, 4}, {kAlt, '7', 5, 7}, {kAlt, 'd', 1, 13}, {kAlt, 'x', 9, 1},
      {kCtrl, 'q', 6, 1}, {kCtrl, 'k', 7, 1}, {kCtrl, 'l', 7, 2}, {kCtrl, 'z', 7, 3},
      {kCtrl, 'o', 7, 4}, {kCtrl, 'x', 7, 5}, {kCtrl, 'a', 8, 1}, {kCtrl, 'd', 8, 2},
      {kCtrl, 'y', 8, 3}, {kCtrl, '\t', 8, 4},
      {kPlain, 'z', 1, 1}, {kPlain, 'D', 1, 2}, {kPlain, 'f', 1, 3}, {kPlain, '\'', 1, 4}, {kPlain, 'l', 1, 4},
      {kPlain, '[', 1, 5}, {kPlain, ']', 1, 6}, {kPlain, 'x', 1, 7}, {kPlain, 'y', 1, 8},
      {kPlain, 's', 2, 1}, {kPlain, 'q', 2, 2}, {kPlain, 'k', 2, 3}, {kPlain, 'a', 2, 4},
      {kPlain, 'p', 2, 5}, {kPlain, 'v', 2, 6}, {kPlain, 'n', 2, 9}, {kPlain, '1', 4, 1},
      {kPlain, '9', 4, 9}, {kPlain, '0', 4, 10}, {kPlain, '-', 4, 11}, {kPlain, '=', 4, 12},
      {kPlain, '\\', 4, 13},
  };
  for (const auto& c : kCases) {
    if (c.kind == kAlt) t.Alt(c.key);
    else if (c.kind == kCtrl) t.Ctrl(c.key);
    else t.Key(static_cast<uint8_t>(c.key));
    App.MenuNumber = 3;
    App.ItemNumber = 3;
    ASSERT_TRUE(Decode()) << c.key;
    EXPECT_EQ(App.MenuNumber, c.menu) << c.key;
    EXPECT_EQ(App.ItemNumber, c.item) << c.key;
  }
}

TEST_F(ShortcutTest, KeysThatAreNoShortcut) {
  // Shifted symbols, unbound letters, Polish letters, plain Enter, arrows,
  // and Alt or Ctrl with keys their tables lack.
  t.Key('+').Key('|').Key('b').Key(0x86).Key(13).Ext(term::kDown).Alt('q').Ctrl('b');
  for (int i = 0; i < 8; ++i) {
    App.MenuNumber = 3;
    App.ItemNumber = 2;
    EXPECT_FALSE(Decode()) << i;
    EXPECT_EQ(App.MenuNumber, 3);
    EXPECT_EQ(App.ItemNumber, 2);
  }
  EXPECT_FALSE(DecodeShortcut());  // no key waiting
}

TEST_F(ShortcutTest, DbaseSourceDisablesProcessesButConversion) {
  MenuBar menu;
  App.MenuNumber = 2;
  App.ItemRow = 1;
  BuildMainMenu(menu);
  ApplySourceFormatToMenu(2, menu);
  ShowMenu(menu);
  // Only "Konwersja standardu" (row 4) stays enabled, and the highlight skips
  // to it.
  EXPECT_EQ(menu.CurrentItem, 4);
  EXPECT_EQ(CellAt(13, 4).attr & 15, 7);   // row 1 in light grey
  EXPECT_EQ(CellAt(13, 7).attr & 15, 15);  // row 4 in white
  EXPECT_EQ(CellAt(13, 11).attr & 15, 7);  // row 8 in light grey
  ApplySourceFormatToMenu(1, menu);
  SelectMenuItem(2, 1, menu);
  EXPECT_EQ(menu.CurrentItem, 1);
  CloseDropDown(menu);
  FreeMenuBar(menu);
}

TEST_F(ShortcutTest, CheckMarks) {
  App.SourceStandard = 3;
  App.LineEnd = 5;
  EXPECT_EQ(CheckMarkPrefix(1, 3), Mz("√ "));
  EXPECT_EQ(CheckMarkPrefix(1, 1), "  ");
  EXPECT_EQ(CheckMarkPrefix(2, 5), Mz("√ "));
  EXPECT_EQ(CheckMarkPrefix(2, 3), "  ");
  EXPECT_EQ(CheckMarkPrefix(3, 3), "");
}

}  // namespace
