// External mode: every argument is one main-loop cycle, then the process,
// then the exit (or interactive mode with PN).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/main_loop.h"
#include "standards/standard_table.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace {

// Fixture giving a test its own working folder with a source TEXT.TXT in it, batch dialogs, and
// the messages collected in reports_ as "title: lines".
class CommandLineTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // mkdtemp writes the final name into this buffer, so it has to be a writable array.
    char tmpl[] = "/tmp/tekslaw-cmd-XXXXXX";
    dir_ = mkdtemp(tmpl);
    char cwd[4096];
    old_cwd_ = getcwd(cwd, sizeof cwd);
    // Relative names such as TEXT.TXT in the arguments resolve in the temporary folder from here
    // on.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    setenv("TEKSLAW_HOME", dir_.c_str(), 1);
    Touch("TEXT.TXT");
    reports_.clear();
    Dialogs.batch = true;
    Dialogs.report = [this](std::string_view title, std::string_view lines) {
      reports_.push_back(std::string(title) + ": " + std::string(lines));
    };
  }
  void TearDown() override {
    // The report hook holds this fixture's pointer, so it is dropped before the fixture goes away.
    Dialogs = DialogHooks{};
    unsetenv("TEKSLAW_HOME");
    EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    HeadlessTest::TearDown();
  }
  void Touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << "x"; }
  // The program path lies in the temporary folder, though no file of that name is created there.
  // The result is the exit status.
  int Run(std::vector<std::string> args) { return RunProgram(dir_ + "/tekslaw", args); }

  std::string dir_;
  std::string old_cwd_;
  std::vector<std::string> reports_;
};

TEST_F(CommandLineTest, SixArgumentRun) {
  EXPECT_EQ(Run({"TEXT.TXT", "OUT.TXT", "/K", "-SZ1", "-SD2", "-IN"}), 0);
  EXPECT_EQ(App.SourceFile, "TEXT.TXT");
  EXPECT_EQ(App.SourceName, "TEXT.TXT");
  EXPECT_EQ(App.TargetFile, "OUT.TXT");
  EXPECT_EQ(App.ProcessLetter, "K");
  EXPECT_EQ(App.CmdSourceStandard, 1);
  EXPECT_EQ(App.CmdTargetStandard, 2);
  EXPECT_EQ(TargetSlot().name, "Latin 2");
  EXPECT_FALSE(App.ShowResultInfo);
  // All six arguments were consumed.
  EXPECT_EQ(App.ArgIndex, 6);
  EXPECT_EQ(App.MenuNumber, 9);
  // The conversion ran without dialogs; with -IN its information goes only to
  // standard error in a batch run.
  ASSERT_EQ(reports_.size(), 1u);
  // "Informacje" has 10 letters; the colon and space added by the report hook make 12.
  EXPECT_EQ(reports_[0].substr(0, 12), "Informacje: ");
  std::ifstream out(dir_ + "/OUT.TXT");
  EXPECT_TRUE(out.good());
}

// A row that sets nothing valid must end with the defaults: source 1, target 2, line end 1.
// Out-of-range, missing and non-numeric values all leave them alone.
TEST_F(CommandLineTest, OptionsAndTheirValues) {
  const struct {
    std::vector<std::string> args;
    int source_standard, target_standard, line_end;
  } kCases[] = {
      {{"TEXT.TXT", "-SZ123"}, 12, 2, 1},   // two value characters are read
      {{"TEXT.TXT", "-sz3"}, 3, 2, 1},      // option letters in any case
      {{"TEXT.TXT", "-SZ0", "-SZ27", "-SZ", "-SZx1"}, 1, 2, 1},
      {{"TEXT.TXT", "-SD11"}, 1, 11, 1},
      {{"TEXT.TXT", "-ZK3"}, 1, 2, 3},
      {{"TEXT.TXT", "-ZK8", "-ZK0"}, 1, 2, 1},
      {{"TEXT.TXT", "-QQ5"}, 1, 2, 1},      // unknown options are ignored
  };
  for (const auto& c : kCases) {
    // A new folder for each row, so the result file of one run cannot change the derived target
    // name of the next.
    SetUp();
    EXPECT_EQ(Run(c.args), 0);
    // The second argument labels a failure, so a row needs at least two.
    EXPECT_EQ(App.SourceStandard, c.source_standard) << c.args[1];
    EXPECT_EQ(App.TargetStandard, c.target_standard) << c.args[1];
    EXPECT_EQ(App.LineEnd, c.line_end) << c.args[1];
    TearDown();
  }
}

TEST_F(CommandLineTest, PlainLettersSourceSwitchesToTheDictionaryPath) {
  Run({"TEXT.TXT", "-SZ12"});
  EXPECT_TRUE(App.SourceWithoutDiacritics);
  EXPECT_EQ(SourceSlot().name, "Bez Ogonkow");
}

TEST_F(CommandLineTest, SwitchesPasswordAndCleaningClasses) {
  // The password keeps its inner space because it is part of one argument. The exit status is not
  // checked: -PN in a batch run gives 2, as a later test expects.
  Run({"TEXT.TXT", "/x", "-HSTajne Hasło", "-CS3", "-CS12", "-PN"});
  EXPECT_EQ(App.ProcessLetter, "X");
  EXPECT_EQ(App.Password, Mz("Tajne Hasło"));
  EXPECT_FALSE(App.CleanClasses[3]);
  EXPECT_TRUE(App.CleanClasses[12] == false);  // class 12 starts off and stays off
  EXPECT_TRUE(App.CleanClasses[11]);
}

TEST_F(CommandLineTest, TargetAfterTheProcessAndAbsolutePaths) {
  Run({"TEXT.TXT", "/K", "OUT.TXT"});
  EXPECT_EQ(App.TargetFile, "OUT.TXT");
  EXPECT_EQ(App.ProcessLetter, "K");
  std::string absolute = dir_ + "/wynik.txt";
  // An absolute path starts with a slash just like a process switch, yet it must be taken as the
  // target and /c as the process.
  Run({"TEXT.TXT", absolute, "/c"});
  EXPECT_EQ(App.TargetFile, absolute);
  EXPECT_EQ(App.ProcessLetter, "C");
}

TEST_F(CommandLineTest, DerivedTargetNames) {
  Run({"TEXT.TXT"});
  EXPECT_EQ(App.TargetFile, "TEXT.TX1");
  // Takes all the one-digit names, so the number needs two digits and pushes out another letter of
  // the extension: TX9 is followed by T10.
  for (int i = 1; i <= 9; ++i) Touch("LIST.TX" + std::to_string(i));
  Touch("LIST.TXT");
  Run({dir_ + "/LIST.TXT"});
  EXPECT_EQ(App.TargetFile, dir_ + "/LIST.T10");
  EXPECT_EQ(App.TargetName, "LIST.T10");
  Touch("notes");
  Run({"notes"});
  EXPECT_EQ(App.TargetFile, "notes1");
  Touch("DOC.TX1");
  Run({"DOC.TX1", "DOC.TX1"});  // a target equal to the source gets a derived name
  EXPECT_EQ(App.TargetFile, "DOC.TX2");
}

TEST_F(CommandLineTest, ErrorsMakeTheRunFail) {
  const struct {
    std::vector<std::string> args;
    const char* report;
  } kCases[] = {
      {{"missing.txt"}, "Informacja: Błąd nr : 2 Nie odnaleziono zbioru !"},
      {{"."}, "Informacja: Błąd nr : 5 Dostęp do zbioru nie jest dozwolony !"},
      {{"TEXT.TXT", "-SZ13"}, "Komunikat: Standard o podanym numerze jest niezdefiniowany !"},
      {{"", "/K"}, "Komunikat: Wybierz plik źródłowy !"},
  };
  for (const auto& c : kCases) {
    // Starts the row with an empty reports_, which the count of exactly one message below depends
    // on.
    SetUp();
    EXPECT_EQ(Run(c.args), 1) << c.report;
    ASSERT_EQ(reports_.size(), 1u) << c.report << " / " << reports_.back();
    EXPECT_EQ(reports_[0], c.report);
    TearDown();
  }
}

TEST_F(CommandLineTest, UserStandardByNumber) {
  // A 39-byte record: the name's length at 0, its text from 1, and 18 letter codes at 21 to 38.
  // The last code is 0xC0 + 17 = 0xD1.
  std::string rec(39, '\0');
  rec[0] = 4;
  rec.replace(1, 4, "Moja");
  for (int k = 0; k < 18; ++k) rec[21 + k] = static_cast<char>(0xC0 + k);
  std::ofstream(dir_ + "/tekslaw2.pls", std::ios::binary) << rec << rec;
  EXPECT_EQ(Run({"TEXT.TXT", "-SD14"}), 0);
  EXPECT_EQ(TargetSlot().name, "Moja");
  EXPECT_EQ(TargetSlot().letters[17], 0xD1);
  // The stored number is not the one typed: 14 on the command line is expected to end as 13.
  EXPECT_EQ(App.TargetStandard, 13);
}

TEST_F(CommandLineTest, StayAfterProcessGoesInteractive) {
  Dialogs.batch = false;
  // Queued before Run, which returns only after Alt+X has ended the interactive session.
  t.Then([] {
    // The title row is the menu bar now, on the window colour.
    EXPECT_EQ(ScreenText(2, 4, 7), "Plik");
    EXPECT_EQ(CellAt(70, 2).attr >> 4, App.WindowColour);
    EXPECT_FALSE(App.ExternalMode);
  });
  t.Alt('X');
  EXPECT_EQ(Run({"TEXT.TXT", "-ZK2", "-PN"}), 0);
  EXPECT_EQ(App.LineEnd, 2);
}

TEST_F(CommandLineTest, StayAfterProcessWithoutATerminal) {
  // Dialogs.batch is still true from SetUp, so there is no interactive mode to stay in.
  EXPECT_EQ(Run({"TEXT.TXT", "-PN"}), 2);
}

TEST_F(CommandLineTest, ExternalTitleRow) {
  // The screen is checked while the message of an undefined standard is out.
  bool checked = false;
  // Takes the place of the fixture's hook, so this message does not reach reports_.
  Dialogs.report = [&](std::string_view, std::string_view) {
    EXPECT_EQ(MazoviaToUtf8(ScreenText(2, 5, 32)), "TEKSLAW 2v30 Tryb zewnętrzny");
    EXPECT_EQ(CellAt(5, 2).attr, 0x2F);
    // Column 40 lies past the text, which ends at 32, so the colour must run on beyond it.
    EXPECT_EQ(CellAt(40, 2).attr, 0x2F);
    checked = true;
  };
  Run({"TEXT.TXT", "-SZ20"});
  // Without this the test would pass even if the hook, and the checks inside it, never ran.
  EXPECT_TRUE(checked);
}

}  // namespace
