// The file chooser on a real temporary folder, driven through the headless
// terminal: listing and columns, single and multiple choice, folders, new
// names, buttons, mouse, places and errors.
#include "app/file_chooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/folder_listing.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace {

// The dialog as the commands open it: x 15, y 4, width 50, height 17.
constexpr int X = 15, Y = 4, W = 50, H = 17;
constexpr int kFirstRow = Y + 3;       // the first list row on the screen
constexpr int kNameCol = X + 3;
constexpr int kButtonCol = X + W - 15;  // 0-based column of a button's first letter cell
const std::string kLong(200, 'n');

std::string TrimRight(std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); }
std::string Utf8Row(int row, int x1, int x2) { return TrimRight(MazoviaToUtf8(ScreenText(row, x1, x2))); }
std::string PathRow() { return Utf8Row(Y + 1, X + 2, X + W - 2); }
// The list columns of a row (Mazovia): name, extension and size.
std::string ListRow(int row) { return TrimRight(ScreenText(row, kNameCol, X + 29)); }
// A list row as it should look: the name in 10 columns (the last one holds
// the mark), the extension in 3, the size in 8 from x + 22.
std::string Row(std::string_view name, std::string_view ext, std::string_view size) {
  std::string s = Utf8ToMazovia(name), e(ext);
  s.resize(10, ' ');
  e.resize(3, ' ');
  return TrimRight(s + "  " + e + "    " + std::string(size));
}
uint8_t Attr(int col, int row) { return CellAt(col, row).attr; }
bool ScreenHas(std::string_view utf8) {
  for (int row = 1; row <= 25; ++row)
    if (MazoviaToUtf8(ScreenText(row)).find(utf8) != std::string::npos) return true;
  return false;
}

class FileChooserTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Dialogs = DialogHooks{};
    saved_cwd_ = CurrentFolder();
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    char tmpl[] = "/tmp/tekslaw-chooser-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Folder("alfa dir");
    Folder("Beta");
    Touch("Raport.TXT", 150000);
    Touch("notes.doc", 2000);
    Touch("żółw.txt", 5);
    Touch(kLong + ".txt", 1);
    Touch(".hidden", 0);
    Touch("archiwum.tar.gz", 1);
    Touch("filelist.$$$", 0);
    Touch("zapis.$$$", 0);
    Touch("alfa dir/w środku.txt", 3);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
    if (saved_home_.empty()) unsetenv("HOME");
    else setenv("HOME", saved_home_.c_str(), 1);
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    Dialogs = DialogHooks{};
    HeadlessTest::TearDown();
  }

  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  void Folder(const std::string& name) { ASSERT_EQ(mkdir(P(name).c_str(), 0755), 0); }
  void Touch(const std::string& name, off_t size) {
    std::ofstream(P(name)).put('x');
    ASSERT_EQ(truncate(P(name).c_str(), size), 0);
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }

  String255 Choose(std::string_view start, int multiple = 0, int allow_new = 0, int width = W,
                   std::string_view list_folder = "") {
    String255 r = ChooseFile(X, Y, width, H, 15, 1, 2, allow_new, Mz(" Plik "), start, list_folder,
                             "txt doc", multiple);
    EXPECT_TRUE(t.ScriptDone()) << t.ScriptLeft() << " script items left";
    return r;
  }
  void Downs(int n) {
    for (int i = 0; i < n; ++i) t.Ext(term::kDown);
  }
  // A left click on a list row (1-based screen row) in the name column.
  void ClickRow(int row) { t.Click(X + 5, row - 1); }
  // A left click on the button shown on this 1-based row.
  void ClickButton(int row) { t.Click(kButtonCol + 3, row - 1); }

  std::string dir_, saved_cwd_, saved_home_;
};

// Listing order: "..", folders, files, each sorted; "." and "$$$" names left out.
const std::string kRows[] = {
    Row("▲ ..", "", "<..>"),
    Row("▼ alfa dir", "", "<FOLDER>"),
    Row("▼ Beta", "", "<FOLDER>"),
    Row(".hidden", "", "     0  "),
    Row("archiwum. ", "gz", "     1  "),
    Row("nnnnnnnnn ", "txt", "     1  "),
    Row("notes", "doc", "  2000  "),
    Row("raport", "txt", "   146 K"),
    Row("żółw", "txt", "     5  "),
};

TEST_F(FileChooserTest, ListingOrderAndColumns) {
  t.Then([&] {
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ListRow(kFirstRow + i), kRows[i]) << "row " << i;
    EXPECT_EQ(ListRow(kFirstRow + 9), "");
    EXPECT_FALSE(ScreenHas("$$$"));
    EXPECT_EQ(PathRow(), dir_ + "/");
    EXPECT_EQ(ScreenText(Y + 2, X + 2, X + W - 2).find("Pliki"), 21u);
    EXPECT_EQ(Utf8Row(Y + H, X + 10, X + 40), "◄┘ Esc ↕ PgUp PgDn Home End TAB");
    // Bar on the first entry; extension and size yellow when the extension is in the filter.
    EXPECT_EQ(Attr(X + 2, kFirstRow), MakeAttr(15, 2));
    EXPECT_EQ(Attr(X + 12, kFirstRow), MakeAttr(15, 2));
    EXPECT_EQ(Attr(X + 2, kFirstRow + 1), MakeAttr(15, 1));
    const int raport = kFirstRow + 7, archive = kFirstRow + 4;
    EXPECT_EQ(Attr(X + 15, raport), MakeAttr(14, 1));
    EXPECT_EQ(Attr(X + 29, raport), MakeAttr(14, 1));
    EXPECT_EQ(Attr(X + 3, raport), MakeAttr(15, 1));
    EXPECT_EQ(Attr(X + 15, archive), MakeAttr(15, 1));
    EXPECT_EQ(Attr(X + 29, archive), MakeAttr(15, 1));
    // Buttons.
    EXPECT_EQ(Utf8Row(Y + 3, X + W - 13, X + W - 3), "Dysk");
    EXPECT_EQ(Utf8Row(Y + H - 4, X + W - 13, X + W - 3), "Akceptuj");
    EXPECT_EQ(Utf8Row(Y + H - 2, X + W - 13, X + W - 3), "Anuluj");
    EXPECT_EQ(Utf8Row(Y + 5, X + W - 13, X + W - 3), "");  // no Nazwa without new names
  });
  t.Esc();
  EXPECT_TRUE(Choose(dir_).empty());
}

TEST_F(FileChooserTest, WidthZeroLeavesOutTheSizeColumn) {
  t.Then([&] {
    // 38 columns: the right frame at x + 38, no sizes, the scroll bar at x + 20.
    EXPECT_EQ(CellAt(X + 38, Y + 1).ch, 0xB3);
    EXPECT_EQ(ScreenText(kFirstRow + 7, X + 3, X + 17), "raport      txt");
    EXPECT_FALSE(ScreenHas("146 K"));
    EXPECT_EQ(CellAt(X + 20, kFirstRow).ch, 0x1E);
    EXPECT_EQ(Attr(X + 19, kFirstRow), MakeAttr(15, 7));
  });
  t.Esc();
  EXPECT_TRUE(Choose(dir_, 0, 0, 0).empty());
}

TEST_F(FileChooserTest, SingleChoiceEndings) {
  const struct {
    const char* what;
    std::function<void(term::HeadlessTerminal&)> script;
    std::string result;  // after the folder and "/"; "-" for empty
  } kCases[] = {
      {"Enter twice", [](auto& t) { t.Ext(term::kEnd).Enter().Enter(); }, "żółw.txt"},
      {"Enter then A", [](auto& t) { t.Ext(term::kEnd).Ext(term::kUp).Enter().Key('a'); }, "Raport.TXT"},
      {"long name", [](auto& t) { for (int i = 0; i < 5; ++i) t.Ext(term::kDown); t.Enter().Key('A'); },
       kLong + ".txt"},
      {"A without a name", [](auto& t) { t.Key('A'); }, "-"},
      {"Esc after choosing", [](auto& t) { t.Ext(term::kEnd).Enter().Esc(); }, "-"},
      {"j", [](auto& t) { t.Ext(term::kEnd).Enter().Key('j'); }, "-"},
      {"J", [](auto& t) { t.Key('J'); }, "-"},
      {"Enter on another file changes the choice",
       [](auto& t) { t.Ext(term::kEnd).Enter().Ext(term::kUp).Enter().Enter(); }, "Raport.TXT"},
  };
  for (const auto& c : kCases) {
    c.script(t);
    String255 r = Choose(dir_);
    EXPECT_EQ(r.str(), c.result == "-" ? "" : P(c.result)) << c.what;
  }
}

TEST_F(FileChooserTest, FirstEnterShowsTheChoiceInThePathRow) {
  t.Ext(term::kEnd).Ext(term::kUp).Enter();
  t.Then([&] { EXPECT_EQ(PathRow(), dir_ + "/Raport.TXT"); });
  Downs(1);
  t.Then([&] { EXPECT_EQ(PathRow(), dir_ + "/Raport.TXT"); });  // moving keeps the choice
  // The long name: the path row shows its end.
  t.Ext(term::kHome);
  Downs(5);
  t.Enter();
  t.Then([&] {
    std::string row = PathRow();
    EXPECT_EQ(row.size(), static_cast<std::size_t>(W - 4));
    EXPECT_EQ(row.substr(0, 3), "...");
    EXPECT_EQ(row.substr(row.size() - 10), "nnnnnn.txt");
  });
  t.Esc();
  Choose(dir_);
}

TEST_F(FileChooserTest, FoldersAreEnteredAndLeft) {
  Downs(1);
  t.Enter();  // "alfa dir"
  t.Then([&] {
    EXPECT_EQ(PathRow(), dir_ + "/alfa dir/");
    EXPECT_EQ(CurrentFolder(), P("alfa dir"));
    EXPECT_EQ(ListRow(kFirstRow), kRows[0]);
    EXPECT_EQ(ListRow(kFirstRow + 1), Row("w środku", "txt", "     3  "));
    EXPECT_EQ(Attr(X + 2, kFirstRow), MakeAttr(15, 2));  // the bar back at the top
  });
  Downs(1);
  t.Enter();  // a choice is forgotten when the folder changes
  t.Ext(term::kHome).Enter();  // ".."
  t.Then([&] {
    EXPECT_EQ(PathRow(), dir_ + "/");
    EXPECT_EQ(CurrentFolder(), dir_);
  });
  Downs(2);
  t.Enter();  // "Beta"
  t.Key('a');
  EXPECT_TRUE(Choose(dir_).empty());
  EXPECT_EQ(CurrentFolder(), P("Beta"));  // left at the last folder shown
}

TEST_F(FileChooserTest, ParentOfAFolderUnderTheRootIsTheRoot) {
  t.Enter();  // ".." of a folder right under "/"
  t.Then([] {
    EXPECT_EQ(PathRow(), "/");
    EXPECT_EQ(CurrentFolder(), "/");
    EXPECT_EQ(ListRow(kFirstRow).rfind(Mz("▼ ").str(), 0), 0u);  // no ".." in the root
  });
  t.Esc();
  Choose("/tmp/./");
}

TEST_F(FileChooserTest, MultipleChoiceWritesTheFileList) {
  t.Ext(term::kIns);  // on "..": nothing, the bar stays
  t.Then([] { EXPECT_EQ(Attr(X + 2, kFirstRow), MakeAttr(15, 2)); });
  Downs(3);
  t.Ext(term::kIns).Ext(term::kIns);  // ".hidden", "archiwum.tar.gz"; the bar moves on
  Downs(1);
  t.Ext(term::kIns);  // "notes.doc"
  t.Ext(term::kIns).Ext(term::kUp).Ext(term::kIns);  // "Raport.TXT" marked and unmarked again
  t.Then([] {
    for (int i : {3, 4, 6}) EXPECT_EQ(Utf8Row(kFirstRow + i, X + 12, X + 12), "◄") << i;
    for (int i : {5, 7, 8}) EXPECT_EQ(Utf8Row(kFirstRow + i, X + 12, X + 12), "") << i;
  });
  t.Enter();
  EXPECT_EQ(Choose(dir_, 1, 0, W, P("alfa dir")).str(), dir_ + "/");

  std::ifstream in(P("alfa dir/filelist.$$$"), std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(data.size(), 3u * 256);
  const std::string names[] = {".hidden", "archiwum.tar.gz", "notes.doc"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(data[i * 256]), names[i].size());
    EXPECT_EQ(data.substr(i * 256 + 1, names[i].size()), names[i]);
  }
}

TEST_F(FileChooserTest, MultipleChoiceEndings) {
  // Nothing marked: Enter on a file gives nothing and writes no list.
  t.Ext(term::kEnd).Enter();
  EXPECT_TRUE(Choose(dir_, 1, 0, W, P("alfa dir")).empty());
  EXPECT_FALSE(Exists(P("alfa dir/filelist.$$$")));
  // The right button marks; marks are lost in another folder.
  t.MouseTo(X + 5, kFirstRow + 8 - 1, 2).MouseTo(X + 5, kFirstRow + 8 - 1, 0);
  t.Ext(term::kHome).Ext(term::kDown).Enter().Key('a');
  EXPECT_TRUE(Choose(dir_, 1, 0, W, P("alfa dir")).empty());
  // A long name survives whole; the list goes to the folder shown without a list folder.
  Downs(5);
  t.Ext(term::kIns).Key('A');
  EXPECT_EQ(Choose(dir_, 1).str(), dir_ + "/");
  std::ifstream in(P("filelist.$$$"), std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(data.size(), 256u);
  EXPECT_EQ(data.substr(1, 204), kLong + ".txt");
  // A list that cannot be written is reported and gives nothing.
  Downs(5);
  t.Ext(term::kIns).Enter();
  t.Then([] { EXPECT_TRUE(ScreenHas("Błąd nr : 2")); });
  t.Enter();
  EXPECT_TRUE(Choose(dir_, 1, 0, W, P("brak")).empty());
}

TEST_F(FileChooserTest, TabWalksOverTheButtons) {
  const uint8_t blink = MakeAttr(15 + 128, 0);
  auto blinking = [&](int row, int bg) {
    return CellAt(X + W - 4, row).ch == 0x11 &&
           CellAt(X + W - 4, row).attr == static_cast<uint8_t>(blink + bg * 16);
  };
  t.Key(9);
  t.Then([&] { EXPECT_TRUE(blinking(Y + 3, 2)); });
  t.Key(9);
  t.Then([&] {
    EXPECT_TRUE(blinking(Y + 5, 1));
    EXPECT_FALSE(blinking(Y + 3, 2));
  });
  t.Key(9);
  t.Then([&] { EXPECT_TRUE(blinking(Y + H - 4, 4)); });
  t.Key(9);
  t.Then([&] { EXPECT_TRUE(blinking(Y + H - 2, 4)); });
  t.Key(9);  // back to the list
  t.Ext(term::kEnd).Enter();
  t.Key(9).Key(9).Key(9).Enter();  // Enter on Akceptuj
  EXPECT_EQ(Choose(dir_, 0, 1).str(), P("żółw.txt"));

  t.Key(9).Key(9).Key(9).Key(9).Enter();  // Enter on Anuluj
  EXPECT_TRUE(Choose(dir_, 0, 1).empty());
  t.Key(9).Esc();
  EXPECT_TRUE(Choose(dir_, 0, 1).empty());
}

TEST_F(FileChooserTest, NewName) {
  const struct {
    const char* what;
    int allow_new;
    std::function<void(term::HeadlessTerminal&)> script;
    std::string result;
  } kCases[] = {
      {"typed", 1, [](auto& t) { t.Key('n').Text("nowy plik.txt").Enter().Key('a'); }, "nowy plik.txt"},
      {"Polish letters", 1, [](auto& t) { t.Key('N').Text(Mz("żaba.txt")).Enter().Key('A'); }, "żaba.txt"},
      {"Esc empties the choice", 1,
       [](auto& t) { t.Ext(term::kEnd).Enter().Key('n').Text("x").Esc().Key('a'); }, "-"},
      {"not offered", 0, [](auto& t) { t.Key('n').Key('a'); }, "-"},
  };
  for (const auto& c : kCases) {
    c.script(t);
    EXPECT_EQ(Choose(dir_, 0, c.allow_new).str(), c.result == "-" ? "" : P(c.result)) << c.what;
  }
  // While typing, the prompt and the field stand in the path row.
  t.Key('n').Text("abc");
  t.Then([] {
    EXPECT_EQ(PathRow(), "Nazwa pliku ► abc");
    EXPECT_EQ(Attr(X + 16, Y + 1), MakeAttr(15, 2));
  });
  t.Enter();
  t.Then([&] { EXPECT_EQ(PathRow(), dir_ + "/abc"); });
  t.Esc();
  Choose(dir_, 0, 1);
}

TEST_F(FileChooserTest, FoldersThatCannotBeShown) {
  // A start folder that does not exist: the error, then the current folder.
  t.Then([] { EXPECT_TRUE(ScreenHas("Błąd nr : 2")); });
  t.Enter();
  t.Then([&] {
    EXPECT_EQ(PathRow(), dir_ + "/");
    EXPECT_EQ(ListRow(kFirstRow + 2), kRows[2]);
  });
  // A folder removed while shown: the error, and the folder is read again.
  t.Then([&] { ASSERT_EQ(rmdir(P("Beta").c_str()), 0); });
  Downs(2);
  t.Enter();
  t.Then([] { EXPECT_TRUE(ScreenHas("Nie odnaleziono zbioru !")); });
  t.Enter();
  t.Then([&] {
    EXPECT_FALSE(ScreenHas("Nie odnaleziono zbioru !"));
    EXPECT_EQ(PathRow(), dir_ + "/");
    EXPECT_EQ(ListRow(kFirstRow + 2), kRows[3]);
  });
  t.Esc();
  EXPECT_TRUE(Choose(P("brak")).empty());
  EXPECT_EQ(CurrentFolder(), dir_);
}

TEST_F(FileChooserTest, PathTooLongForAResultIsRefused) {
  Touch("Beta/" + std::string(246, 'l') + ".txt", 1);
  Downs(1);
  t.Enter().Enter();
  t.Then([] { EXPECT_TRUE(ScreenHas("Wystąpił nieprzewidziany błąd !")); });
  t.Enter();  // the dialog goes on
  t.Ext(term::kHome).Enter();
  Downs(5);
  t.Enter().Enter();
  EXPECT_EQ(Choose(P("Beta")).str(), P(kLong + ".txt"));
}

TEST_F(FileChooserTest, Mouse) {
  const int archive = kFirstRow + 4;
  ClickRow(archive);
  t.Then([&] {
    EXPECT_EQ(Attr(X + 2, archive), MakeAttr(15, 2));
    EXPECT_EQ(Attr(X + 2, kFirstRow), MakeAttr(15, 1));
    EXPECT_EQ(PathRow(), dir_ + "/");
  });
  ClickRow(archive);  // on the bar: Enter
  t.Then([&] { EXPECT_EQ(PathRow(), dir_ + "/archiwum.tar.gz"); });
  ClickRow(kFirstRow + 12);  // below the last entry: the bar goes to the last one
  t.Then([&] { EXPECT_EQ(Attr(X + 2, kFirstRow + 8), MakeAttr(15, 2)); });
  ClickButton(Y + H - 4);  // Akceptuj
  EXPECT_EQ(Choose(dir_).str(), P("archiwum.tar.gz"));

  ClickButton(Y + H - 2);  // Anuluj
  EXPECT_TRUE(Choose(dir_).empty());

  // The press colours show while the button is held.
  t.MouseTo(kButtonCol + 3, Y + H - 5, 1);
  t.Then([] { EXPECT_EQ(Attr(kButtonCol + 2, Y + H - 4), MakeAttr(14, 5)); });
  t.MouseTo(kButtonCol + 3, Y + H - 5, 0);
  EXPECT_TRUE(Choose(dir_).empty());
}

TEST_F(FileChooserTest, ScrollingThroughALongFolder) {
  Folder("wiele");
  for (int i = 0; i < 40; ++i) Touch("wiele/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt", 1);
  const int rows = H - 3;
  const int bar_col = X + W - 18;
  auto view = [&](const char* top, int bar_row, int thumb_row) {
    EXPECT_EQ(ListRow(kFirstRow).rfind(Mz(top).str(), 0), 0u) << top;
    EXPECT_EQ(Attr(X + 2, bar_row), MakeAttr(15, 2));
    EXPECT_EQ(CellAt(bar_col, thumb_row).ch, 0xDB);
  };
  Downs(rows - 1);
  t.Then([&] { view("▲ ..", kFirstRow + rows - 1, Y + 8); });
  Downs(1);  // scrolls by one line
  t.Then([&] {
    view("f00", kFirstRow + rows - 1, Y + 8);
    EXPECT_EQ(ListRow(kFirstRow + rows - 1).substr(0, 3), "f13");
  });
  t.Ext(term::kPgDn);
  t.Then([&] {
    view("f14", kFirstRow + rows - 1, Y + 12);
    EXPECT_EQ(ListRow(kFirstRow + rows - 1).substr(0, 3), "f27");
  });
  t.Ext(term::kEnd);
  t.Then([&] {
    view("f26", kFirstRow + rows - 1, Y + H - 2);
    EXPECT_EQ(ListRow(kFirstRow + rows - 1).substr(0, 3), "f39");
  });
  t.Ext(term::kPgDn);
  t.Then([&] { view("f26", kFirstRow + rows - 1, Y + H - 2); });
  t.Ext(term::kHome).Ext(term::kPgUp);
  t.Then([&] { view("▲ ..", kFirstRow, Y + 4); });
  // The scroll bar: the lower arrow steps one line, the track below the thumb pages.
  t.Click(bar_col - 1, Y + H - 2);
  t.Then([&] { EXPECT_EQ(Attr(X + 2, kFirstRow + 1), MakeAttr(15, 2)); });
  t.Click(bar_col - 1, Y + 10);
  t.Then([&] { view("f13", kFirstRow + 1, Y + 8); });
  t.Click(bar_col - 1, Y + 2);  // the upper arrow
  t.Then([&] { view("f13", kFirstRow, Y + 8); });
  t.Esc();
  Choose(P("wiele"));
}

TEST_F(FileChooserTest, PlacesAreTheRootHomeAndVolumes) {
  setenv("HOME", (dir_ + "/Beta/").c_str(), 1);
  auto places = Places();
  ASSERT_GE(places.size(), 2u);
  EXPECT_EQ(places[0], (std::pair<char, std::string>('C', "/")));
  EXPECT_EQ(places[1], (std::pair<char, std::string>('D', P("Beta"))));
  for (std::size_t i = 2; i < places.size(); ++i) EXPECT_GE(places[i].first, 'E');
  setenv("HOME", P("brak").c_str(), 1);
  for (const auto& p : Places()) EXPECT_NE(p.first, 'D');
}

TEST_F(FileChooserTest, DriveChooser) {
  setenv("HOME", dir_.c_str(), 1);
  const int n = static_cast<int>(Places().size());
  ASSERT_LE(n, 15);
  // Centred on 40, 12: x1 24, rows 9 to 14; the letters on row 11 from column 40 - n.
  const int first = 40 - n;
  const char last = Places().back().first;
  const struct {
    const char* what;
    std::function<void(term::HeadlessTerminal&)> script;
    std::string result;
  } kCases[] = {
      {"Enter", [](auto& t) { t.Enter(); }, "C:"},
      {"Right", [](auto& t) { t.Ext(term::kRight).Enter(); }, "D:"},
      {"Left wraps", [](auto& t) { t.Ext(term::kLeft).Enter(); }, std::string{last, ':'}},
      {"Esc", [](auto& t) { t.Esc(); }, ""},
      {"click twice", [&](auto& t) { t.Click(first + 2, 10).Click(first + 1, 10); }, "D:"},
      {"OK button", [](auto& t) { t.Click(27, 12); }, "C:"},
      {"cancel button", [](auto& t) { t.Click(42, 12); }, ""},
  };
  for (const auto& c : kCases) {
    c.script(t);
    EXPECT_EQ(ChooseDrive(40, 12, 15, 1, 2).str(), c.result) << c.what;
    EXPECT_TRUE(t.ScriptDone()) << c.what;
  }
  t.Then([&] {
    EXPECT_EQ(ScreenText(9, 24, 55).find(Mz("Wybierz napęd").str()), 9u);
    EXPECT_EQ(ScreenText(11, first, first + 3), "C:D:");
    EXPECT_EQ(ScreenText(12, first, first), "`");
    EXPECT_EQ(Attr(first, 11), MakeAttr(15, 2));
    EXPECT_EQ(Attr(first + 2, 11), MakeAttr(15, 1));
  });
  t.Ext(term::kRight);
  t.Then([&] {
    EXPECT_EQ(Attr(first, 11), MakeAttr(15, 1));
    EXPECT_EQ(Attr(first + 3, 11), MakeAttr(15, 2));
  });
  t.Esc();
  ChooseDrive(40, 12, 15, 1, 2);
}

TEST_F(FileChooserTest, DriveKeyGoesToThePlace) {
  setenv("HOME", dir_.c_str(), 1);
  t.Key('d').Ext(term::kRight).Enter();
  t.Then([&] {
    EXPECT_EQ(PathRow(), dir_ + "/");
    EXPECT_EQ(CurrentFolder(), dir_);
  });
  t.Key('D').Esc();  // cancelled: the folder stays
  t.Then([&] { EXPECT_EQ(PathRow(), dir_ + "/"); });
  ClickButton(Y + 3);
  t.Enter();  // C:, the root
  t.Key('j');
  EXPECT_TRUE(Choose(P("alfa dir")).empty());
  EXPECT_EQ(CurrentFolder(), "/");
}

TEST_F(FileChooserTest, BatchRunsCancelAtOnce) {
  Dialogs.batch = true;
  EXPECT_TRUE(Choose(dir_).empty());
  EXPECT_TRUE(ChooseDrive(40, 12, 15, 1, 2).empty());
  EXPECT_EQ(CurrentFolder(), dir_);
}

}  // namespace
