// The standard and format list dialogs: keys, hot keys, wrapping, the
// remembered line per slot, the mouse, Esc, and the way to the user standards.
#include "standards/standard_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

// Row and column of the window's top left corner, as every ChooseStandard call below gets them.
constexpr int kTop = 4;
constexpr int kLeft = 18;
// Scan codes for t.Ext, which sends keys that have no character of their own.
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kDown = 0x50;


// Input is queued on t before a dialog is opened, because the dialog call returns only once the
// dialog has closed. Checks on the open window therefore go into Then callbacks placed between the
// keys. CellAt and RowText count rows from 1, while Click counts them from 0.
class StandardDialogsTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
  }
  std::string FilePath() const { return dir_ + "/tekslaw2.pls"; }
  // The line of the list shown highlighted, 0 when none is.
  static int HighlightedLine(int top = kTop, int left = kLeft, int lines = 17) {
    // Line i is on row top + i, just under the title border, and left + 2 is the first column the
    // highlight bar covers.
    for (int i = 1; i <= lines; ++i)
      if (CellAt(left + 2, top + i).attr == MakeAttr(15, App.HighlightColour)) return i;
    return 0;
  }
  // Fills the target slot with something an Esc must clear.
  static void FillTarget() {
    // Sets both the letters and the number, so a test can tell whether each of them was replaced
    // or cleared.
    LoadBuiltinStandard(2, TargetSlot());
    App.TargetStandard = 2;
  }
  void ClickLine(int line) { t.Click(kLeft + 5, kTop + line - 1); }

};

TEST_F(StandardDialogsTest, KeysChooseTheLineAndStandard) {
  struct Case {
    const char* what;
    uint8_t start_line;
    std::function<void(term::HeadlessTerminal&)> script;
    int line, number;
  };
  const Case cases[] = {
      {"8 is code page 852", 0, [](auto& t) { t.Key('8'); }, 3, 3},
      {"A is Amiga PL", 0, [](auto& t) { t.Key('A'); }, 9, 8},
      {"x in lower case", 0, [](auto& t) { t.Key('x'); }, 10, 9},
      {"Enter on the start line", 5, [](auto& t) { t.Enter(); }, 5, 5},
      {"Down from 7 skips the separator", 7, [](auto& t) { t.Ext(kDown).Enter(); }, 9, 8},
      {"Up from 12 skips the separator", 12, [](auto& t) { t.Ext(kUp).Enter(); }, 10, 9},
      {"Down from 17 wraps to 1", 17, [](auto& t) { t.Ext(kDown).Enter(); }, 1, 1},
      {"blank and unknown keys choose nothing", 2,
       [](auto& t) { t.Key(' ').Key('Q').Key('-').Then([] { EXPECT_EQ(HighlightedLine(), 2); }).Enter(); }, 2,
       2},
      {"start line 0 is line 1", 0, [](auto& t) { t.Enter(); }, 1, 1},
      {"B is without diacritics", 0, [](auto& t) { t.Key('b'); }, 16, 12},
  };
  for (const Case& c : cases) {
    // gtest runs the fixture once per test, not per case, so the loop restarts it by hand. The
    // first TearDown undoes gtest's own SetUp, and the last SetUp is undone by gtest's TearDown.
    TearDown();
    SetUp();
    FillTarget();
    App.TargetDialogLine = c.start_line;
    c.script(t);
    ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
    EXPECT_EQ(App.TargetDialogLine, c.line) << c.what;
    EXPECT_EQ(App.TargetStandard, c.number) << c.what;
    EXPECT_EQ(TargetSlot().letters, BuiltinStandards[c.number].letters) << c.what;
    // A choice for the target must not move the line remembered for the source.
    EXPECT_EQ(App.SourceDialogLine, 0) << c.what;
    EXPECT_TRUE(t.ScriptDone()) << c.what;
    EXPECT_EQ(Windows.count, 0) << c.what;
  }
}

TEST_F(StandardDialogsTest, LayoutAndUpWrapsFromOneToSeventeen) {
  t.Then([] {
    EXPECT_NE(RowText(kTop).find("Standard docelowy"), std::string::npos);
    EXPECT_NE(RowText(kTop + 18).find("Esc ◄┘"), std::string::npos);
    // Columns 20 to 58 are the 39 cells of the highlight bar; the attribute checks below confirm
    // that it ends at 58.
    EXPECT_EQ(RowText(kTop + 1, 20, 58), "Mazovia           <M> IBM      ( CRLF )");
    EXPECT_EQ(RowText(kTop + 17, 20, 40), "Inny ...          <N>");
    std::string separator = "├";
    // The line character takes several bytes in UTF-8, so it is appended 41 times as a string.
    // With the two end pieces that makes 43 cells, columns 18 to 60.
    for (int i = 0; i < 41; ++i) separator += "─";
    EXPECT_EQ(RowText(kTop + 8, kLeft, kLeft + 42), separator + "┤");
    EXPECT_EQ(HighlightedLine(), 1);
    EXPECT_EQ(CellAt(58, kTop + 1).attr, MakeAttr(15, App.HighlightColour));
    EXPECT_EQ(CellAt(59, kTop + 1).attr, MakeAttr(15, App.WindowColour));
  });
  t.Ext(kUp).Then([] {
    EXPECT_EQ(HighlightedLine(), 17);
    EXPECT_EQ(CellAt(20, kTop + 1).attr, MakeAttr(15, App.WindowColour));
  });
  t.Esc();
  FillTarget();
  ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
  // Esc drops the choice but not the position: the line reached with Up is remembered although
  // nothing was chosen.
  EXPECT_EQ(App.TargetDialogLine, 17);
}

TEST_F(StandardDialogsTest, EscEmptiesTheSlotAndTheRightButtonIsEsc) {
  // The second script presses the right button and releases it on the same spot, which must count
  // as one Esc.
  const std::function<void(term::HeadlessTerminal&)> kScripts[] = {
      [](auto& t) { t.Esc(); },
      [](auto& t) { t.MouseTo(5, 5, 2).MouseTo(5, 5, 0); },
  };
  for (const auto& script : kScripts) {
    TearDown();
    SetUp();
    FillTarget();
    TargetSlot().name = "Latin 2";
    App.TargetDialogLine = 3;
    script(t);
    ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
    // Number 0 means that no standard is chosen; the remembered line stays at 3 all the same.
    EXPECT_EQ(App.TargetStandard, 0);
    EXPECT_EQ(TargetSlot().letters, LetterSet{});
    EXPECT_EQ(App.TargetDialogLine, 3);
    EXPECT_TRUE(t.ScriptDone());
    EXPECT_EQ(Windows.count, 0);
  }
}

TEST_F(StandardDialogsTest, EachSlotRemembersItsLine) {
  t.Key('P');
  ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
  t.Key('R');
  ChooseStandard(Mz(" Standard źródłowy "), true, kTop, kLeft);
  EXPECT_EQ(App.TargetStandard, 10);
  EXPECT_EQ(App.SourceStandard, 11);
  EXPECT_EQ(SourceSlot().letters, BuiltinStandards[11].letters);
  t.Then([] { EXPECT_EQ(HighlightedLine(), 12); }).Esc();
  ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
  // The Esc in the target's list has not disturbed the source's line, so Enter here takes standard
  // 11 again.
  t.Then([] { EXPECT_EQ(HighlightedLine(), 14); }).Enter();
  ChooseStandard(Mz(" Standard źródłowy "), true, kTop, kLeft);
  EXPECT_EQ(App.TargetDialogLine, 12);
  EXPECT_EQ(App.SourceDialogLine, 14);
  EXPECT_EQ(App.SourceStandard, 11);
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(StandardDialogsTest, ClickChoosesALineAndSeparatorsAreIgnored) {
  // A click on a separator and one outside the columns do nothing.
  t.Click(kLeft + 5, kTop + 7).Click(kLeft + 40, kTop + 11).Then([] { EXPECT_EQ(HighlightedLine(), 1); });
  ClickLine(12);
  FillTarget();
  ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
  EXPECT_EQ(App.TargetDialogLine, 12);
  EXPECT_EQ(App.TargetStandard, 10);
  EXPECT_EQ(TargetSlot().letters, BuiltinStandards[10].letters);
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(StandardDialogsTest, OtherWithoutUserStandardsKeepsTheListOpen) {
  // N first brings up the message about missing user standards, and the Enter after it uncovers
  // the empty chooser. A second Enter closes that and returns to the list.
  t.Key('N').Then([] {
    EXPECT_NE(RowText(9).find("Brak standardów zdefiniowanych"), std::string::npos);
    EXPECT_NE(RowText(10).find("przez użytkownika !"), std::string::npos);
  });
  t.Enter().Then([] { EXPECT_NE(RowText(5).find("Standard użytkownika"), std::string::npos); });
  t.Enter();  // nothing to accept
  t.Then([] {
    EXPECT_EQ(RowText(kTop + 17, 20, 40), "Inny ...          <N>");
    EXPECT_EQ(HighlightedLine(), 17);
    // Only the list is left open, so the A that follows goes to it and picks standard 8.
    EXPECT_EQ(Windows.count, 1);
  });
  t.Key('A');
  FillTarget();
  ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
  EXPECT_EQ(App.TargetStandard, 8);
  EXPECT_EQ(App.ChosenUserStandard, 0);
  struct stat st;
  // ASSERT stops the test here, since st holds nothing usable when stat fails. The file exists
  // with 0 bytes because opening the chooser created it.
  ASSERT_EQ(stat(FilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(StandardDialogsTest, OtherLoadsAUserStandard) {
  // A record is 39 bytes: the name's length, 20 bytes of name and, from offset 21, 18 letters.
  // Letter k is 0xC0 + k, so the last one, k = 17, is the 0xD1 checked below.
  std::string rec(39, '\0');
  rec[0] = 4;
  rec.replace(1, 4, "Moja");
  for (int k = 0; k < 18; ++k) rec[21 + k] = static_cast<char>(0xC0 + k);
  // The temporary stream is closed at the end of this statement, so the record is in the file
  // before the dialog reads it.
  std::ofstream(FilePath(), std::ios::binary) << rec;
  // Enter on line 17 (reached by a click) opens the chooser; Enter there accepts.
  ClickLine(17);
  t.Enter();
  ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
  // 13 stands for any user standard; which one it is shows in ChosenUserStandard, the record's
  // place in the file counted from 1.
  EXPECT_EQ(App.TargetStandard, 13);
  EXPECT_EQ(App.TargetDialogLine, 17);
  EXPECT_EQ(App.ChosenUserStandard, 1);
  EXPECT_EQ(TargetSlot().name, "Moja");
  EXPECT_EQ(TargetSlot().letters[17], 0xD1);
  EXPECT_EQ(Windows.count, 0);
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(StandardDialogsTest, FormatDialog) {
  // The result and the stored format differ on a cancel: ChooseFormat returns 0 and
  // App.SourceFormat keeps its value.
  struct Case {
    const char* what;
    uint8_t start;
    std::function<void(term::HeadlessTerminal&)> script;
    int result, format;
  };
  // The window's line i is on 1-based row 9 + i, so 0-based row 8 + i.
  const Case cases[] = {
      {"T", 2, [](auto& t) { t.Key('T'); }, 1, 1},
      {"d in lower case", 1, [](auto& t) { t.Key('d'); }, 2, 2},
      {"Enter on the current format", 2, [](auto& t) { t.Enter(); }, 2, 2},
      {"Down wraps", 2, [](auto& t) { t.Ext(kDown).Enter(); }, 1, 1},
      {"click on D Base IV", 1, [](auto& t) { t.Click(32, 10); }, 2, 2},
      {"N is no hot key here", 1, [](auto& t) { t.Key('N').Enter(); }, 1, 1},
      {"Esc keeps the format", 2, [](auto& t) { t.Esc(); }, 0, 2},
      {"right button", 2, [](auto& t) { t.MouseTo(1, 1, 2).MouseTo(1, 1, 0); }, 0, 2},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    App.SourceFormat = c.start;
    c.script(t);
    EXPECT_EQ(ChooseFormat("", 9, 28), c.result) << c.what;
    EXPECT_EQ(App.SourceFormat, c.format) << c.what;
    EXPECT_EQ(Windows.count, 0) << c.what;
    EXPECT_TRUE(t.ScriptDone()) << c.what;
  }
}

TEST_F(StandardDialogsTest, FormatDialogLayout) {
  App.SourceFormat = 2;
  t.Then([] {
    EXPECT_EQ(RowText(10, 30, 51), "Tekst              <T>");
    EXPECT_EQ(RowText(11, 30, 51), "D Base IV          <D>");
    // The scan must stop after 2 lines, as this window has no more; row 12 is already its bottom
    // border.
    EXPECT_EQ(HighlightedLine(9, 28, 2), 2);
    EXPECT_EQ(CellAt(51, 11).attr, MakeAttr(15, App.HighlightColour));
    EXPECT_EQ(RowText(12, 28, 53), "└────────────────────────┘");
  });
  t.Esc();
  EXPECT_EQ(ChooseFormat("", 9, 28), 0);
}

TEST_F(StandardDialogsTest, BatchDialogsReturnAsWithEsc) {
  // No input is queued in this test, so each dialog has to return by itself.
  Dialogs.batch = true;
  FillTarget();
  ChooseStandard(Mz(" Standard docelowy "), false, kTop, kLeft);
  EXPECT_EQ(App.TargetStandard, 0);
  EXPECT_EQ(TargetSlot().letters, LetterSet{});
  EXPECT_EQ(ChooseFormat("", 9, 28), 0);
  EXPECT_EQ(App.SourceFormat, 1);
  App.ChosenUserStandard = 3;
  // This call takes the column before the row, unlike ChooseStandard and ChooseFormat, which take
  // the row first.
  EXPECT_FALSE(ChooseUserStandard(SourceSlot(), 10, 5, 30, 8));
  EXPECT_EQ(App.ChosenUserStandard, 0);
  UserStandardRecord r;
  // The editor returns the code of the key that ended it, and 27 is Esc.
  EXPECT_EQ(EditUserStandard(r, 30, 8), 27);
  EXPECT_EQ(Windows.count, 0);
}

}  // namespace
