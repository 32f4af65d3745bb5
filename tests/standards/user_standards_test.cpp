// The user standards file and its chooser and editor: the file checked byte
// for byte after adding, editing and deleting, the limits, the editor's
// values, and the keys and mouse of the chooser.
#include "standards/user_standards.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "standards/standard_dialogs.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

// The chooser and editor positions every caller uses.
constexpr int kX = 10, kY = 5, kEX = 30, kEY = 8;
constexpr uint8_t kUp = 0x48, kDown = 0x50, kIns = 0x52, kDel = 0x53;


// A record of the file: the name, the letters base, base + 1, ..., and what
// the name bytes past its length hold.
std::string Rec(std::string_view name, int base, char filler = '\0') {
  std::string r(39, filler);
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  for (int k = 0; k < 18; ++k) r[21 + k] = static_cast<char>(base + k);
  return r;
}

class UserStandardsTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    LoadBuiltinStandard(InternalStandard, DictionarySlot());
  }
  std::string FilePath() const { return dir_ + "/tekslaw2.pls"; }
  void WriteFile(const std::string& bytes) const { std::ofstream(FilePath(), std::ios::binary) << bytes; }
  std::string ReadFile() const {
    std::ifstream in(FilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Choose() { return ChooseUserStandard(TargetSlot(), kX, kY, kEX, kEY); }
  // Empties the current field and types a text (Shift+Esc empties and goes on).
  void Type(std::string_view text) { t.Key(27, term::kLeftShift).Text(text); }
  // Fills the editor: the name, then the 18 values, then accepts.
  void TypeRecord(std::string_view name, const std::array<int, 18>& values) {
    Type(name);
    t.Enter();
    for (int v : values) {
      Type(std::to_string(v));
      t.Enter();
    }
    t.Enter();
  }
  // The names the chooser lists, one per row of the list.
  static std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 14; ++i) {
      std::string s = RowText(kY + i, kX + 2, kX + 21);
      s.erase(s.find_last_not_of(' ') + 1);
      if (!s.empty()) names.push_back(s);
    }
    return names;
  }
  static int HighlightedLine() {
    for (int i = 1; i <= 14; ++i)
      if (CellAt(kX + 2, kY + i).attr == MakeAttr(15, App.HighlightColour)) return i;
    return 0;
  }

};

TEST_F(UserStandardsTest, NewStandardWithTheMazoviaCodesIsStandardOne) {
  const std::array<int, 18> kMazovia = {134, 141, 145, 146, 164, 162, 158, 166, 167,
                                        143, 149, 144, 156, 165, 163, 152, 160, 161};
  WriteFile(Rec("Pierwszy", 1));
  t.Key('N');
  t.Then([] {
    EXPECT_NE(RowText(kEY).find("Edycja standardu"), std::string::npos);
    EXPECT_EQ(RowText(kEY + 1, kEX + 5, kEX + 20), "Nazwa standardu ");
    // The letters come from the dictionary slot, the values start at 0.
    EXPECT_EQ(RowText(kEY + 2, kEX + 6, kEX + 6), "ą");
    EXPECT_EQ(RowText(kEY + 4, kEX + 38, kEX + 38), "Ż");
    EXPECT_EQ(RowText(kEY + 5, kEX + 37, kEX + 39), "  0");
  });
  TypeRecord("Jak Mazovia", kMazovia);
  t.Then([] { EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Pierwszy", "Jak Mazovia"})); });
  t.Ext(kDown).Key('a');
  EXPECT_TRUE(Choose());

  std::string expected = Rec("Jak Mazovia", 0);
  for (int k = 0; k < 18; ++k) expected[21 + k] = static_cast<char>(kMazovia[k]);
  EXPECT_EQ(ReadFile(), Rec("Pierwszy", 1) + expected);
  EXPECT_EQ(App.ChosenUserStandard, 2);
  EXPECT_EQ(TargetSlot().name, "Jak Mazovia");
  EXPECT_EQ(TargetSlot().letters, BuiltinStandards[1].letters);
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(UserStandardsTest, EditWritesValuesModulo256AndKeepsTheOtherBytes) {
  // The name bytes past the length are kept as they were.
  const std::string first = Rec("Jeden", 10, '\x7E');
  const std::string second = Rec("Dwa", 50, '\x55');
  WriteFile(first + second);
  App.ChosenUserStandard = 2;  // the chooser starts there
  t.Then([] { EXPECT_EQ(HighlightedLine(), 2); });
  t.Key(8);  // Backspace edits
  t.Then([] { EXPECT_EQ(RowText(kEY + 1, kEX + 21, kEX + 38), "Dwa               "); });
  t.Enter();  // the name stays
  Type("300");
  t.Enter();
  Type("x");
  t.Enter();
  Type("  7");
  t.Key(9);  // Tab ends the walk, keeping what was typed
  t.Then([] { EXPECT_EQ(RowText(kEY + 3, kEX + 5, kEX + 15), " 44   0   7"); });
  t.Enter();
  t.Esc();
  EXPECT_FALSE(Choose());

  std::string edited = second;
  edited[21] = 44;
  edited[22] = 0;
  edited[23] = 7;
  EXPECT_EQ(ReadFile(), first + edited);
  EXPECT_EQ(App.ChosenUserStandard, 0);
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(UserStandardsTest, RenamingSetsTheNameAndClearsTheBytesPastIt) {
  WriteFile(Rec("Stara nazwa", 10, '\x7E'));
  t.Key('E');
  Type("Nowa");
  t.Key(9).Then([] { EXPECT_EQ(RowText(kEY + 1, kEX + 21, kEX + 38), "Nowa              "); });
  t.Enter().Enter();
  EXPECT_TRUE(Choose());
  EXPECT_EQ(ReadFile(), Rec("Nowa", 10));
  EXPECT_EQ(TargetSlot().name, "Nowa");
}

TEST_F(UserStandardsTest, EscInTheEditorLeavesTheRecord) {
  const std::string file = Rec("Jeden", 10, '\x7E') + Rec("Dwa", 50);
  struct Case {
    const char* what;
    std::function<void()> script;
  };
  const Case cases[] = {
      {"Esc at the buttons", [this] {
         Type("Inna");
         t.Enter();
         Type("99");
         t.Key(9).Esc();
       }},
      {"Esc in a value", [this] {
         t.Enter();
         Type("99");
         t.Esc();
       }},
      {"Esc in the name", [this] {
         Type("Inna");
         t.Esc();
       }},
      {"a click on Anuluj", [this] {
         Type("Inna");
         t.Key(9).Click(kEX + 20, kEY + 6);
       }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    WriteFile(file);
    t.Key('e');
    c.script();
    t.Then([] { EXPECT_EQ(Windows.count, 1); });
    t.Key('j');
    EXPECT_FALSE(Choose()) << c.what;
    EXPECT_EQ(ReadFile(), file) << c.what;
    EXPECT_TRUE(t.ScriptDone()) << c.what;
  }
}

TEST_F(UserStandardsTest, EditorRightButtonIsTabAndAkceptujIsClicked) {
  UserStandardRecord r;
  SetRecordName(r, "Jeden");
  t.Enter();
  Type("1");
  t.Key(9);
  t.MouseTo(0, 0, 2).MouseTo(0, 0, 0);  // back to the name
  Type("Dwa");
  t.Key(9).Click(kEX + 5, kEY + 6);
  EXPECT_EQ(EditUserStandard(r, kEX, kEY), 13);
  EXPECT_EQ(RecordName(r), "Dwa");
  EXPECT_EQ(r.letters[0], 1);
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(UserStandardsTest, DeleteMovesTheLaterStandardsDown) {
  const std::string a = Rec("A1", 1), b = Rec("B2", 30), c = Rec("C3", 60);
  WriteFile(a + b + c);
  t.Ext(kDown).Key('U').Then([] { EXPECT_NE(RowText(kY + 7).find("Usunąć ten standard ?"), std::string::npos); });
  t.Enter();
  t.Then([] {
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A1", "C3"}));
    EXPECT_EQ(HighlightedLine(), 2);
  });
  // The old standard 3 is standard 2 now; a "no" deletes nothing.
  t.Ext(kDel).Esc().Enter();
  EXPECT_TRUE(Choose());
  EXPECT_EQ(ReadFile(), a + c);
  EXPECT_EQ(App.ChosenUserStandard, 2);
  EXPECT_EQ(TargetSlot().name, "C3");
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(UserStandardsTest, DeletingTheOnlyStandardLeavesAnEmptyFile) {
  WriteFile(Rec("Jedyny", 1));
  App.ChosenUserStandard = 9;  // beyond the list: the last line is current
  t.Key('u').Enter().Then([] { EXPECT_TRUE(ListedNames().empty()); });
  t.Key('U').Key('E').Key(8).Enter();  // nothing to delete, edit or accept
  EXPECT_FALSE(Choose());
  struct stat st;
  ASSERT_EQ(stat(FilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(App.ChosenUserStandard, 0);
  EXPECT_TRUE(t.ScriptDone());
  // The rewritten file is in the program folder alone: no temporary is left.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(UserStandardsTest, MissingFileIsCreatedEmpty) {
  t.Then([] {
    EXPECT_NE(RowText(9).find("Brak standardów zdefiniowanych"), std::string::npos);
    EXPECT_NE(RowText(10).find("przez użytkownika !"), std::string::npos);
  });
  t.Enter().Then([] {
    EXPECT_NE(RowText(kY).find("Standard użytkownika"), std::string::npos);
    EXPECT_NE(RowText(kY + 15).find("◄┘ Esc BS Ins Del ↕ TAB"), std::string::npos);
    EXPECT_EQ(HighlightedLine(), 0);
  });
  t.Esc();
  EXPECT_FALSE(Choose());
  EXPECT_EQ(ReadFile(), "");
  struct stat st;
  EXPECT_EQ(stat(FilePath().c_str(), &st), 0);
}

TEST_F(UserStandardsTest, OnlyWholeRecordsUpToFourteenCount) {
  struct Case {
    const char* what;
    int records;
    std::string tail;
    std::size_t listed;
  };
  const Case cases[] = {
      {"100 bytes: 2 records and 22 bytes", 2, std::string(22, 'z'), 2},
      {"16 records", 16, "", 14},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    std::string file;
    for (int i = 1; i <= c.records; ++i) file += Rec("Std " + std::to_string(i), i);
    WriteFile(file + c.tail);
    const std::size_t listed = c.listed;
    t.Then([listed] { EXPECT_EQ(ListedNames().size(), listed); });
    // Deleting the first one rewrites the file with the other whole records.
    t.Key('U').Enter().Esc();
    EXPECT_FALSE(Choose()) << c.what;
    EXPECT_EQ(ReadFile(), file.substr(39, (c.listed - 1) * 39)) << c.what;
    EXPECT_EQ(ReadUserStandards().size(), c.listed - 1) << c.what;
  }
}

TEST_F(UserStandardsTest, FifteenthStandardIsRefused) {
  std::string file;
  for (int i = 1; i <= 14; ++i) file += Rec(std::string(1, 'S') + std::to_string(i), i);
  WriteFile(file);
  t.Ext(kIns).Then([] {
    EXPECT_NE(RowText(12).find("Brak wolnego miejsca"), std::string::npos);
    EXPECT_NE(RowText(13).find("na nowy standard !"), std::string::npos);
  });
  t.Enter().Then([] { EXPECT_EQ(Windows.count, 1); });
  t.Ext(kUp).Then([] { EXPECT_EQ(HighlightedLine(), 14); });
  t.Enter();
  EXPECT_TRUE(Choose());
  EXPECT_EQ(ReadFile(), file);
  EXPECT_EQ(App.ChosenUserStandard, 14);
  EXPECT_EQ(TargetSlot().name, "S14");
}

TEST_F(UserStandardsTest, TabWalksTheButtons) {
  const std::string a = Rec("A1", 1), b = Rec("B2", 30);
  WriteFile(a + b);
  // Tab: Akceptuj, Anuluj, Edytuj, Usuń; Enter on Usuń deletes.
  t.Key(9).Then([] {
    EXPECT_EQ(RowText(kY + 1, kX + 33, kX + 34), "◄┘");
    EXPECT_EQ(CellAt(kX + 33, kY + 1).attr, MakeAttr(15 + 128, 4));
  });
  t.Key(9).Key(9).Key(9).Then([] { EXPECT_EQ(CellAt(kX + 33, kY + 11).attr, MakeAttr(15 + 128, 1)); });
  t.Enter().Enter();
  // Tab after Nowy ends the walk; then Esc on the first mark cancels.
  for (int i = 0; i < 6; ++i) t.Key(9);
  t.Then([] { EXPECT_EQ(RowText(kY + 13, kX + 33, kX + 34), "  "); });
  t.Key(9).Esc();
  EXPECT_FALSE(Choose());
  EXPECT_EQ(ReadFile(), b);
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(UserStandardsTest, MouseChoosesALineAndPressesTheButtons) {
  const std::string a = Rec("A1", 1), b = Rec("B2", 30), c = Rec("C3", 60);
  WriteFile(a + b + c);
  // A click below the last name makes the last line current.
  t.Click(kX + 3, kY + 9).Then([] { EXPECT_EQ(HighlightedLine(), 3); });
  t.Click(kX + 3, kY + 1).Then([] { EXPECT_EQ(HighlightedLine(), 2); });
  t.Click(kX + 25, kY + 10).Enter();  // Usuń, TAK
  t.Click(kX + 25, kY + 12);          // Nowy
  TypeRecord("D4", {});
  t.Click(kX + 25, kY + 8);  // Edytuj the second (now C3)
  Type("C3b");
  t.Key(9).Enter();
  t.Click(kX + 25, kY);  // Akceptuj
  EXPECT_TRUE(Choose());
  std::string d4 = Rec("D4", 0);
  std::fill(d4.begin() + 21, d4.end(), '\0');
  EXPECT_EQ(ReadFile(), a + Rec("C3b", 60) + d4);
  EXPECT_EQ(TargetSlot().name, "C3b");
  EXPECT_EQ(App.ChosenUserStandard, 2);
  EXPECT_TRUE(t.ScriptDone());

  // Anuluj.
  t.Click(kX + 30, kY + 2);
  EXPECT_FALSE(Choose());
  EXPECT_EQ(App.ChosenUserStandard, 0);
}

TEST_F(UserStandardsTest, ExternalModeLoadsByNumber) {
  std::vector<std::string> reports;
  Dialogs.batch = true;
  Dialogs.report = [&](std::string_view title, std::string_view lines) {
    reports.push_back(std::string(title) + ": " + std::string(lines));
  };
  App.ExternalMode = true;
  App.CmdTargetStandard = 13;
  EXPECT_FALSE(Choose());  // the file is created empty
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Komunikat: Standard o podanym numerze jest niezdefiniowany !");
  EXPECT_EQ(ReadFile(), "");

  WriteFile(Rec("A1", 1) + Rec("B2", 30));
  App.CmdTargetStandard = 14;
  EXPECT_TRUE(Choose());
  EXPECT_EQ(App.ChosenUserStandard, 2);
  EXPECT_EQ(TargetSlot().name, "B2");
  EXPECT_EQ(TargetSlot().letters[0], 30);
  App.CmdTargetStandard = 15;
  EXPECT_FALSE(Choose());
  EXPECT_EQ(App.ChosenUserStandard, 0);
  EXPECT_EQ(reports.size(), 2u);
  // Without a number for its slot the chooser runs (in batch: cancelled).
  EXPECT_FALSE(ChooseUserStandard(SourceSlot(), kX, kY, kEX, kEY));
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(UserStandardsTest, FailedWriteKeepsTheFileAndTheList) {
  const std::string file = Rec("Jeden", 10, '\x7E') + Rec("Dwa", 40);
  WriteFile(file);
  // Files may grow to 60 bytes only, so no new file of 78 bytes or more can be written.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 60;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::vector<std::string> kNames = {"Jeden", "Dwa"};
  t.Key('N');
  TypeRecord("Trzy", {});
  t.Then([] { EXPECT_NE(RowText(12).find("Błąd nr : 101"), std::string::npos); });
  t.Enter().Then([&] { EXPECT_EQ(ListedNames(), kNames); });
  t.Key('E');
  Type("Inna");
  t.Key(9).Enter();
  t.Then([] { EXPECT_NE(RowText(12).find("Błąd nr : 101"), std::string::npos); });
  t.Enter().Then([&] { EXPECT_EQ(ListedNames(), kNames); });
  t.Enter();
  bool chosen = Choose();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(TargetSlot().name, "Jeden");
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(ReadFile(), file);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(UserStandardsTest, UnusableFolderIsReported) {
  App.ProgramFolder = dir_ + "/missing";
  t.Then([] { EXPECT_NE(RowText(12).find("Błąd nr : 2"), std::string::npos); }).Enter();
  EXPECT_FALSE(Choose());
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
}

}  // namespace
