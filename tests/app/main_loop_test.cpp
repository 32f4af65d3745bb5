// The program as a user meets it: the main screen, the menu, shortcuts and
// the commands of the dispatch table, driven through the headless terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/app_state.h"
#include "app/main_loop.h"
#include "standards/standard_table.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

class MainLoopTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    setenv("TEKSLAW_HOME", "/nonexistent-tekslaw-home", 1);
  }
  void TearDown() override {
    unsetenv("TEKSLAW_HOME");
    HeadlessTest::TearDown();
  }
  int Run() {
    int rc = RunProgram("/usr/bin/tekslaw", {});
    EXPECT_TRUE(t.ScriptDone()) << t.ScriptLeft() << " script items left";
    return rc;
  }
  // The text of a row in UTF-8, for readable comparisons.
  static std::string Row(int row, int x1, int x2) { return MazoviaToUtf8(ScreenText(row, x1, x2)); }
  static uint8_t Attr(int col, int row) { return CellAt(col, row).attr; }
};

TEST_F(MainLoopTest, MainScreenAtStart) {
  t.Then([] {
    // Outer and title boxes.
    EXPECT_EQ(Row(1, 1, 3), "▓▓▓");
    EXPECT_EQ(Row(25, 78, 80), "░░░");
    // The menu bar with its nine titles, the first one highlighted.
    const struct { int col; const char* title; } kTitles[] = {
        {4, "Plik"}, {10, "Proces"}, {18, "Słownik"}, {27, "Standard"}, {37, "Linia"},
        {44, "Dodatki"}, {53, "Opcje"}, {60, "Informacje"}, {72, "Wyjscie"}};
    for (const auto& title : kTitles) {
      std::string text = Row(2, title.col, title.col + static_cast<int>(Mz(title.title).size()) - 1);
      EXPECT_EQ(text, title.title);
    }
    EXPECT_EQ(Attr(4, 2), 0x2F);
    EXPECT_EQ(Attr(10, 2), 0x1F);
    // The Plik drop-down open on its first row.
    EXPECT_EQ(Row(4, 7, 28), "Źródłowy ...       <Z>");
    EXPECT_EQ(Attr(7, 4), 0x2F);
    EXPECT_EQ(Row(5, 7, 28), "Docelowy ...       <D>");
    EXPECT_EQ(Attr(7, 5), 0x1F);
    // Work area and logo: the black band on row 10, white above, red below.
    EXPECT_EQ(Row(17, 3, 3), "▒");
    EXPECT_EQ(Row(6, 63, 63), "█");
    EXPECT_EQ(Attr(63, 6), 0x0F);
    EXPECT_EQ(Row(7, 64, 64), "▓");
    EXPECT_EQ(Attr(64, 7), 0x70);
    EXPECT_EQ(Attr(57 + 6, 10), 0x00);
    EXPECT_EQ(Attr(57, 14), 0x04);
    // Status panel.
    EXPECT_EQ(Row(19, 6, 26), "Plik źródłowy      : ");
    EXPECT_EQ(Row(21, 6, 33), "Standard źródłowy. : Mazovia");
    EXPECT_EQ(Row(22, 6, 35), "Znak końca linii   : Bez zmian");
    EXPECT_EQ(Row(19, 47, 70), "Proces : Pojedyńczy plik");
    EXPECT_EQ(Row(20, 47, 60), "Format : Tekst");
    EXPECT_EQ(Attr(6, 19), 0x70);
    EXPECT_EQ(Attr(47, 19), 0x7F);
    // Bottom bar.
    EXPECT_EQ(Row(24, 5, 11), "Status:");
    EXPECT_EQ(Attr(5, 24), 0x4E);
    EXPECT_EQ(Row(24, 14, 24), "Wybór opcji");
  });
  t.Alt('X');
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(MainLoopTest, StandardFromMenuUpdatesStatusAndCheckMark) {
  // Right three times to Standard, Down to Latin 2, Enter.
  t.Ext(term::kRight).Ext(term::kRight).Ext(term::kRight).Ext(term::kDown).Enter();
  t.Then([] {
    // The menu reopens on the same menu and row, with the check mark moved.
    EXPECT_EQ(Row(5, 30, 52), "√ Latin 2           <2>");
    EXPECT_EQ(Row(4, 30, 52), "  Mazovia           <1>");
  });
  t.Esc();  // closes the drop-down over the status panel
  t.Then([] { EXPECT_EQ(Row(21, 6, 33), "Standard źródłowy. : Latin 2"); });
  t.Alt('X');
  Run();
  EXPECT_EQ(App.SourceStandard, 2);
  EXPECT_EQ(SourceSlot().name, "Latin 2");
}

TEST_F(MainLoopTest, ShortcutsAltBeforeCtrlBeforePlain) {
  t.Key('=');     // (4, 12) plain letters
  t.Alt('3');     // (5, 3) even though 3 is also a standard key
  t.Key('+');     // Shift+= is no shortcut
  t.Alt('D');     // toggle KeepTargetName
  t.Alt('X');
  Run();
  EXPECT_EQ(App.SourceStandard, 12);
  EXPECT_TRUE(App.SourceWithoutDiacritics);
  EXPECT_EQ(App.LineEnd, 3);
  EXPECT_EQ(App.LineEndFrom, std::string_view("\r\n"));
  EXPECT_EQ(App.LineEndTo, std::string_view("\r"));
  EXPECT_FALSE(App.KeepTargetName);
}

TEST_F(MainLoopTest, LineEndModesFromTheLiniaMenu) {
  const struct { int mode; const char* from; const char* to; } kCases[] = {
      {2, "\r\n", "\n"}, {4, "\n", "\r\n"}, {5, "\r", "\r\n"}, {6, "\n", "\r"}, {7, "\r", "\n"}};
  for (const auto& c : kCases) {
    SetUp();
    t.Alt(static_cast<char>('0' + c.mode)).Alt('X');
    Run();
    EXPECT_EQ(App.LineEnd, c.mode);
    EXPECT_EQ(App.LineEndFrom, std::string_view(c.from));
    EXPECT_EQ(App.LineEndTo, std::string_view(c.to));
  }
}

TEST_F(MainLoopTest, ProcessWithoutSourceAsksForOne) {
  t.Key('k');
  t.Then([] {
    EXPECT_NE(Row(7, 25, 60).find("Komunikat"), std::string::npos);
    EXPECT_NE(Row(9, 25, 60).find("Wybierz plik źródłowy !"), std::string::npos);
  });
  t.Esc();  // a message box ignores Esc
  t.Then([] { EXPECT_NE(Row(9, 25, 60).find("Wybierz plik źródłowy !"), std::string::npos); });
  t.Enter();
  t.Then([] { EXPECT_EQ(Row(9, 25, 60).find("Wybierz"), std::string::npos); });
  t.Alt('X');
  Run();
}

TEST_F(MainLoopTest, HelpModeShowsHelpPagesInsteadOfCommands) {
  t.Ctrl('\t');
  t.Then([] { EXPECT_NE(Row(9, 30, 60).find("Pomoc włączona !"), std::string::npos); });
  t.Enter();
  t.Alt('X');  // shows the (missing) help page of exit, and the program goes on
  t.Then([] { EXPECT_NE(Row(9, 25, 60).find("Brak pliku z pomocą !"), std::string::npos); });
  t.Enter();
  t.Key('2');  // not carried out in help mode
  t.Enter();
  t.Ctrl('\t');  // its own help page first, then the toggle
  t.Then([] { EXPECT_NE(Row(9, 25, 60).find("Brak pliku z pomocą !"), std::string::npos); });
  t.Enter();
  t.Then([] { EXPECT_NE(Row(9, 30, 60).find("Pomoc wyłączona !"), std::string::npos); });
  t.Enter();
  t.Alt('X');
  Run();
  EXPECT_FALSE(App.HelpMode);
  EXPECT_EQ(App.SourceStandard, 1);
}

TEST_F(MainLoopTest, MouseDragFromTitleToItemChooses) {
  // Press on "Linia" (screen column 37, row 2), drag down to "CR -> LF"
  // (row 2 + 8 + 1), release there.
  t.MouseTo(37, 1, 1).MouseTo(40, 6, 1).MouseTo(40, 10, 1).MouseTo(40, 10, 0);
  t.Alt('X');
  Run();
  EXPECT_EQ(App.LineEnd, 7);
}

TEST_F(MainLoopTest, ExitTitleChosenFromTheBar) {
  // Left from Plik wraps to Wyjscie; Enter on a title without items exits.
  t.Ext(term::kLeft).Enter();
  t.Then([] { FAIL() << "the program should have ended"; });
  RunProgram("/usr/bin/tekslaw", {});
  EXPECT_EQ(App.MenuNumber, 9);
  EXPECT_EQ(t.ScriptLeft(), 1u);
}

}  // namespace

namespace {

class MainLoopConfigTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    char tmpl[] = "/tmp/tekslaw-loop-XXXXXX";
    dir_ = mkdtemp(tmpl);
    setenv("TEKSLAW_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TEKSLAW_HOME");
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    HeadlessTest::TearDown();
  }
  std::string dir_;
};

TEST_F(MainLoopConfigTest, SettingsSavedAndLoadedAtTheNextStart) {
  // Ctrl+K: the dialog; Tab to the buttons after switching sound on (the
  // third box), Enter accepts; Ctrl+Z saves after the question.
  t.Ctrl('k');
  t.Enter().Enter().Enter().Enter();          // folder, port, two numbers
  t.Ext(term::kDown).Ext(term::kDown).Key(' ').Key(9);  // sound box on, to the buttons
  t.Enter();
  t.Ctrl('z');
  t.Then([] { EXPECT_NE(MazoviaToUtf8(ScreenText(11, 1, 80)).find("zapisać konfiguracje ?"), std::string::npos); });
  t.Enter();
  t.Alt('X');
  RunProgram("/usr/bin/tekslaw", {});
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Settings.SoundOn, 0);
  std::ifstream in(dir_ + "/tekslaw2.cfg", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 275u);
  EXPECT_EQ(bytes.substr(1, 4), "TKSW");
  EXPECT_EQ(bytes[265], 1);

  // The next start loads it silently.
  ResetRecords();
  t.Alt('X');
  RunProgram("/usr/bin/tekslaw", {});
  EXPECT_EQ(Settings.SoundOn, 0);
  EXPECT_GE(t.bells, 1);  // the click before the exit command
}

}  // namespace

namespace {

TEST_F(MainLoopTest, FormatShortcutKeepsThePlikMenuOnRowSeven) {
  t.Key('f');
  t.Then([] { EXPECT_NE(Row(10, 28, 60).find("Tekst"), std::string::npos); });
  t.Key('d');  // "D Base IV"
  t.Then([] {
    EXPECT_EQ(Row(20, 47, 63), "Format : DBase IV");
    // The Plik drop-down stays, now with row 7 ("Następny") highlighted.
    EXPECT_EQ(Row(10, 7, 28), "   ├─ Następny     <]>");
    EXPECT_EQ(Attr(7, 10), 0x2F);
  });
  t.Ext(term::kRight);
  t.Then([] {
    // Proces: every item but the conversion is disabled, and current.
    EXPECT_EQ(Attr(13, 4) & 15, 7);
    EXPECT_EQ(Attr(13, 7), 0x2F);
  });
  t.Alt('X');
  Run();
  EXPECT_EQ(App.SourceFormat, 2);
}

}  // namespace
