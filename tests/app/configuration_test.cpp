/*
 * Tests the 275-byte configuration record, its loading and saving, and the dialog that edits the
 * settings. The calls under test wait for input, so keys, mouse events and mid-run checks are
 * queued on t beforehand and played back in that order while the call runs. File tests compare raw
 * bytes or the one-line text of Describe; dialog tests look at the cell buffer while the dialog
 * waits and at the global Settings afterwards. These globals outlive a test, which is why the
 * fixture resets several of them.
 */
#include "app/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace fs = std::filesystem;

namespace {

// The dialog's top-left corner in 1-based screen cells; the positions checked below are offsets
// from it.
constexpr int kX = 5;
constexpr int kY = 4;
// The dialog's check-box cursor column and box rows in 0-based mouse cells.
constexpr int kBoxMouseCol = kX + 3;
// Box n is drawn on screen row kY + 6 + n, one more than its mouse row: box 1 is on screen row 11
// and mouse row 10.
constexpr int BoxMouseRow(int n) { return kY + 5 + n; }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A record put together byte by byte at the file's offsets.
struct RawRecord {
  // The text and its length byte are set separately, so a test can write a length that disagrees
  // with the text.
  std::string magic = "TKSW";
  int magic_length = 4;
  std::string folder = "SLOWNIK.DKT";
  int folder_length = -1;  // -1: the folder's size
  uint8_t options[9] = {2, 2, 0, 1, 0, 0, 0, 1, 0};  // offsets 261..269
  std::string port = "LPT1";
  int port_length = -1;

  // Layout: magic length at 0 and text from 1, folder length at 5 and text from 6, nine options
  // from 261, port length at 270 and text from 271. The folder may have at most 255 characters, or
  // it would run into the options.
  std::string Bytes() const {
    std::string b(275, '\0');
    b[0] = static_cast<char>(magic_length);
    b.replace(1, 4, magic.substr(0, 4));
    b[5] = static_cast<char>(folder_length < 0 ? folder.size() : folder_length);
    b.replace(6, folder.size(), folder);
    for (int i = 0; i < 9; ++i) b[261 + i] = static_cast<char>(options[i]);
    b[270] = static_cast<char>(port_length < 0 ? port.size() : port_length);
    b.replace(271, port.size(), port);
    // A port longer than four characters makes the string grow; the cut restores the record's
    // size.
    return b.substr(0, 275);
  }
};

// Every field of the settings in one line, for comparisons with a readable difference.
std::string Describe(const SettingsRecord& s) {
  std::ostringstream o;
  // The casts to int make the byte fields print as numbers; a uint8_t would go out as a character.
  o << "folder=" << s.DictionaryFolder.str() << " port=" << s.PrinterPort.str()
    << " max=" << int(s.MaxRepeatedChars) << " min=" << int(s.MinWordLength)
    << " tabs=" << s.TabsToSpaces << " suggest=" << s.AutoSuggest << " sound=" << int(s.SoundOn)
    << " hyph=" << s.CheckHyphenatedWords << " mark=" << s.MarkUnknownWords
    << " user=" << s.UserCorrection << " skip=" << s.SkipUnidentifiedWords;
  return o.str();
}

std::string Row(int row, int x1, int x2) { return MazoviaToUtf8(ScreenText(row, x1, x2)); }

bool ScreenShows(std::string_view utf8) {
  // The search is done in screen bytes, one per cell, and row by row, so text broken over two rows
  // is not found.
  std::string mz = Utf8ToMazovia(utf8);
  for (int row = 1; row <= 25; ++row)
    if (ScreenText(row).find(mz) != std::string::npos) return true;
  return false;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; sorting lets the list be compared with a literal one.
  std::sort(names.begin(), names.end());
  return names;
}

// Fixture that points App.ProgramFolder at an empty temporary folder and starts with no counted
// I/O errors and the beep flag off.
class ConfigurationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    char tmpl[] = "/tmp/tekslaw-config-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder_ = tmpl;
    App.ProgramFolder = folder_;
    Dialogs = DialogHooks{};
    IoErrorsReported = 0;
    FullFieldBeep = false;
    Config = ConfigRecord{};
  }
  void TearDown() override {
    fs::remove_all(folder_);
    FullFieldBeep = false;
    IoErrorsReported = 0;
    HeadlessTest::TearDown();
  }

  // The file that an empty name stands for in LoadConfiguration and SaveConfiguration.
  std::string DefaultFile() const { return folder_ + "/tekslaw2.cfg"; }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // The error box of an I/O code: checked while it waits, then closed.
  void ExpectErrorBox(uint16_t code) {
    // Call this before the load or save that fails. If no box appears the Enter stays in the
    // script, and the test's ScriptDone check reports it.
    t.Then([code] {
      EXPECT_TRUE(ScreenShows("Błąd nr : " + std::to_string(code)));
    }).Enter();
  }
  // The overwrite question: checked while it waits, then answered.
  void ExpectQuestion(bool yes) {
    t.Then([] {
      EXPECT_TRUE(ScreenShows("Plik istnieje !"));
      EXPECT_TRUE(ScreenShows("zapisać konfiguracje ?"));
      EXPECT_TRUE(ScreenShows(" Pytanie "));
    });
    // Enter takes the yes answer, Esc refuses.
    if (yes) t.Enter();
    else t.Esc();
  }

  // These values are spelled out again as bytes in the offset test below, so the two must change
  // together.
  void SetSampleSettings() {
    Settings.DictionaryFolder = "ABC";
    Settings.PrinterPort = "LPT2";
    Settings.MaxRepeatedChars = 7;
    Settings.MinWordLength = 3;
    Settings.TabsToSpaces = true;
    Settings.AutoSuggest = false;
    Settings.SoundOn = 0;
    Settings.CheckHyphenatedWords = true;
    Settings.MarkUnknownWords = false;
    Settings.UserCorrection = true;
    Settings.SkipUnidentifiedWords = true;
  }

  std::string folder_;
};

// ---- The record and the file ----

TEST_F(ConfigurationTest, SavedFileHoldsTheRecordAtItsOffsets) {
  SetSampleSettings();
  ExpectQuestion(true);  // asked although the default file does not exist yet
  SaveConfiguration("");
  EXPECT_TRUE(t.ScriptDone());

  std::string expected(275, '\0');
  expected.replace(0, 5, "\x04TKSW");
  // The literal is split because A, B and C are hex digits and would otherwise be read as part of
  // the \x03 escape.
  expected.replace(5, 4, "\x03" "ABC");
  // Offsets 261 to 269. The length 9 is given because the literal holds zero bytes, at which a
  // plain conversion would stop. The fifth byte is 1 although SoundOn is 0: the sound byte runs
  // the other way.
  expected.replace(261, 9, std::string("\x07\x03\x01\x00\x01\x01\x00\x01\x01", 9));
  expected.replace(270, 5, "\x04LPT2");
  EXPECT_EQ(ReadAll(DefaultFile()), expected);

  // Bytes after each string's length are zero even when the record held more.
  std::fill(std::begin(Config.bytes), std::end(Config.bytes), 0xEE);
  Settings.DictionaryFolder = "A";
  Settings.PrinterPort = "P";
  // Copies Settings into Config.bytes, over the 0xEE filling, without touching a file.
  CopyConfigRecord(0);
  // The one-letter folder takes offsets 5 and 6, so its padding is 7 to 260; the one-letter port
  // leaves 272 to 274.
  for (int i = 7; i < 261; ++i) ASSERT_EQ(Config.bytes[i], 0) << i;
  for (int i = 272; i < 275; ++i) ASSERT_EQ(Config.bytes[i], 0) << i;

  // The sound byte: 1 for SoundOn 0..3, 0 above; a 5-character port keeps 4.
  const struct { uint8_t sound_on, byte; } sounds[] = {{0, 1}, {3, 1}, {4, 0}, {5, 0}};
  for (const auto& s : sounds) {
    Settings.SoundOn = s.sound_on;
    CopyConfigRecord(0);
    EXPECT_EQ(Config.bytes[265], s.byte) << int(s.sound_on);
  }
  Settings.PrinterPort = "COM12";
  CopyConfigRecord(0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Config.bytes + 270), 5), "\x04" "COM1");
}

TEST_F(ConfigurationTest, RoundTripKeepsALongFolderWhole) {
  SetSampleSettings();
  const std::string folder60 = "dictionaries/polish/mai/0123456789abcdefghijklmnopqrstuvwxyz";
  ASSERT_EQ(folder60.size(), 60u);
  Settings.DictionaryFolder = folder60;
  // SoundOn survives a round trip only as 0 or 5: a 3 would be written as byte 1 and come back as
  // 0.
  Settings.SoundOn = 5;
  const std::string saved = Describe(Settings);

  SaveConfiguration(Path("new.cfg"));  // a new name: written without a question
  EXPECT_TRUE(t.ScriptDone());
  std::string bytes = ReadAll(Path("new.cfg"));
  ASSERT_EQ(bytes.size(), 275u);
  EXPECT_EQ(bytes[5], 60);
  EXPECT_EQ(bytes.substr(6, 60), folder60);

  // Puts the defaults back, so the values compared next must come from the file.
  Settings = SettingsRecord{};
  LoadConfiguration(Path("new.cfg"));
  EXPECT_EQ(Describe(Settings), saved);
  EXPECT_EQ(IoErrorsReported, 0);
}

TEST_F(ConfigurationTest, HandMadeFileLoads) {
  RawRecord r;
  r.folder = std::string(255, 'F');
  // Flags other than 0 and 1 count as true: the 7 gives tabs=1, the 2 hyph=1 and the 255 skip=1.
  // The 1 in fifth place is the sound byte and gives SoundOn 0.
  const uint8_t options[9] = {200, 9, 7, 0, 1, 2, 0, 0, 255};
  std::copy(std::begin(options), std::end(options), r.options);
  r.port = "COM3";
  r.port_length = 9;  // longer than the field: cut to 4
  WriteAll(DefaultFile(), r.Bytes());

  for (bool beep : {false, true}) {
    Settings = SettingsRecord{};
    FullFieldBeep = beep;
    LoadConfiguration("");
    EXPECT_EQ(FullFieldBeep, beep);  // only the dialog sets it
    EXPECT_EQ(Describe(Settings), "folder=" + std::string(255, 'F') +
                                      " port=COM3 max=200 min=9 tabs=1 suggest=0 sound=0 hyph=1"
                                      " mark=0 user=0 skip=1");
  }

  // A sound byte other than 1 is off; a longer file gives its first record.
  r.options[4] = 7;
  WriteAll(DefaultFile(), r.Bytes() + "trailing bytes");
  LoadConfiguration("");
  EXPECT_EQ(Settings.SoundOn, 5);
  EXPECT_EQ(IoErrorsReported, 0);
}

// A rejected file must leave Settings whole. The short record lacks a single byte, and the foreign
// ones are wrong in just one character or in the length.
TEST_F(ConfigurationTest, BadFilesApplyNothing) {
  RawRecord foreign;
  foreign.magic = "TKSX";
  RawRecord short_magic;
  short_magic.magic_length = 3;
  const struct {
    const char* name;
    std::string bytes;
    bool directory;
  } cases[] = {
      {"empty", "", false},
      {"short", RawRecord{}.Bytes().substr(0, 274), false},
      {"foreign magic", foreign.Bytes(), false},
      {"magic length 3", short_magic.Bytes(), false},
      {"directory", "", true},
  };
  Settings.DictionaryFolder = "KEEP";
  const std::string before = Describe(Settings);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& path : {DefaultFile(), Path("named.cfg")}) {
      // Clears whatever the previous case left, be it a file or a folder.
      fs::remove_all(path);
      if (c.directory) fs::create_directory(path);
      else WriteAll(path, c.bytes);
    }
    LoadConfiguration("");  // silent whatever happens
    EXPECT_EQ(IoErrorsReported, 0);
    // Bad contents are refused without a message even under a given name; only the folder, which
    // fails as an I/O error, brings up a box.
    if (c.directory) ExpectErrorBox(5);
    LoadConfiguration(Path("named.cfg"));
    EXPECT_TRUE(t.ScriptDone());
    EXPECT_EQ(IoErrorsReported, c.directory ? 1 : 0);
    EXPECT_EQ(Describe(Settings), before);
    // The count is compared per case, so it must start from zero again.
    IoErrorsReported = 0;
  }

  fs::remove_all(DefaultFile());
  LoadConfiguration("");
  EXPECT_EQ(IoErrorsReported, 0);
  // The same missing file is silent under the default name but reported as code 2 when named.
  ExpectErrorBox(2);
  LoadConfiguration(Path("missing.cfg"));
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(IoErrorsReported, 1);
  EXPECT_EQ(Describe(Settings), before);
}

TEST_F(ConfigurationTest, SaveQuestion) {
  SetSampleSettings();
  // "Zapisz": asked always; NIE writes nothing, whether the file is there or not.
  ExpectQuestion(false);
  SaveConfiguration("");
  EXPECT_FALSE(fs::exists(DefaultFile()));
  WriteAll(DefaultFile(), "old");
  ExpectQuestion(false);
  // Refusing must leave the old bytes as they are, not an emptied file.
  SaveConfiguration("");
  EXPECT_EQ(ReadAll(DefaultFile()), "old");

  // A named file: asked only when it exists.
  WriteAll(Path("named.cfg"), "old");
  ExpectQuestion(false);
  SaveConfiguration(Path("named.cfg"));
  EXPECT_EQ(ReadAll(Path("named.cfg")), "old");
  ExpectQuestion(true);
  SaveConfiguration(Path("named.cfg"));
  EXPECT_EQ(ReadAll(Path("named.cfg")).substr(0, 5), "\x04TKSW");
  EXPECT_TRUE(t.ScriptDone());
  // The exact listing also proves that no temporary file stayed behind. tekslaw2.cfg is the one
  // written by hand above.
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"named.cfg", "tekslaw2.cfg"}));
}

TEST_F(ConfigurationTest, SaveFailuresReportTheCodeAndKeepTheTarget) {
  // The folder is missing: the file cannot be created.
  App.ProgramFolder = Path("missing");
  // The question comes before the attempt to write, so the answer is queued ahead of the error
  // box.
  ExpectQuestion(true);
  ExpectErrorBox(2);
  SaveConfiguration("");
  EXPECT_EQ(IoErrorsReported, 1);

  // The target is a folder: it is left as it was and no temporary file stays.
  fs::create_directory(Path("dir.cfg"));
  // Something inside the folder shows whether it survived the failed save.
  WriteAll(Path("dir.cfg") + "/inside", "x");
  ExpectQuestion(true);
  ExpectErrorBox(5);
  SaveConfiguration(Path("dir.cfg"));
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(IoErrorsReported, 2);
  EXPECT_EQ(ReadAll(Path("dir.cfg") + "/inside"), "x");
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"dir.cfg"});
}

TEST_F(ConfigurationTest, SaveReplacesKeepingModeAndLinks) {
  WriteAll(Path("real.cfg"), "old");
  // 0640 differs from the 0644 a new file usually gets, so a replacement has to take over the old
  // mode.
  chmod(Path("real.cfg").c_str(), 0640);
  fs::create_symlink(Path("real.cfg"), Path("link.cfg"));
  ExpectQuestion(true);
  SaveConfiguration(Path("link.cfg"));
  EXPECT_TRUE(t.ScriptDone());
  // The link must still be a link, with the new record in the file it points to.
  EXPECT_TRUE(fs::is_symlink(Path("link.cfg")));
  EXPECT_EQ(ReadAll(Path("real.cfg")).size(), 275u);
  struct stat st;
  ASSERT_EQ(stat(Path("real.cfg").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// ---- The dialog ----

class ConfigDialogTest : public ConfigurationTest {
 protected:
  // Code 27 with left Shift empties the field being edited, whereas a plain Esc leaves the dialog.
  void ClearField() { t.Key(27, term::kLeftShift); }
  // One Enter for each of the four fields: folder, port and the two numbers. Box 1 is then
  // current.
  void ToBoxes() {
    for (int i = 0; i < 4; ++i) t.Enter();
  }
  // Runs the dialog over the script; it must use the whole script and leave
  // the screen as it found it.
  void Run() {
    // Taken before the dialog opens, so that closing it can be checked cell by cell. The script
    // must already be queued, including the step that ends the dialog.
    std::vector<term::Cell> before(std::begin(ScreenCells), std::end(ScreenCells));
    ConfigDialog(kX, kY);
    EXPECT_TRUE(t.ScriptDone()) << t.ScriptLeft() << " script items left";
    EXPECT_EQ(Windows.count, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), std::begin(ScreenCells)));
  }
  // The colours of a field at rest; H gives those of the field being edited or the current box's
  // column.
  static uint8_t W() { return MakeAttr(15, 1); }
  static uint8_t H() { return MakeAttr(15, 2); }
};

TEST_F(ConfigDialogTest, Layout) {
  // Longer than the 43 columns of the field, kX + 22 to kX + 64.
  Settings.DictionaryFolder = std::string(50, 'd');
  t.Then([] {
    EXPECT_EQ(Row(kY, kX, kX + 68).find(" Konfiguracje ") != std::string::npos, true);
    EXPECT_EQ(Row(kY + 1, kX + 4, kX + 20), "Folder słownika :");
    EXPECT_EQ(Row(kY + 1, kX + 22, kX + 64), std::string(43, 'd'));  // the first 43
    EXPECT_EQ(CellAt(kX + 22, kY + 1).attr, H());  // being edited
    EXPECT_EQ(Row(kY + 2, kX + 4, kX + 25), "Port drukarki   : LPT1");
    EXPECT_EQ(CellAt(kX + 22, kY + 2).attr, W());
    EXPECT_EQ(Row(kY + 4, kX + 4, kX + 13), "2   - Maks");
    EXPECT_EQ(Row(kY + 5, kX + 4, kX + 45), "2   - Minimalna długość sprawdzanego słowa");
    // The boxes are not in the file's order: box 1 is AutoSuggest at offset 264 and box 2 is
    // TabsToSpaces at 263.
    EXPECT_EQ(Row(kY + 7, kX + 4, kX + 32), " -√ - Automatyczna podpowiedź");
    EXPECT_EQ(Row(kY + 8, kX + 4, kX + 29), " -  - Tabulatory na spacje");
    EXPECT_EQ(Row(kY + 9, kX + 4, kX + 15), " -  - Dźwięk");
    EXPECT_EQ(Row(kY + 12, kX + 4, kX + 10), " -√ - P");
    EXPECT_EQ(Row(kY + 13, kX + 8, kX + 61), "- Omijanie niezidentyfikowanych słów podczas konwersji");
    EXPECT_EQ(Row(kY + 14, kX + 8, kX + 41), "  tekstu z wykorzystaniem słownika");
    EXPECT_EQ(CellAt(kX + 4, kY + 7).attr, W());
    EXPECT_EQ(CellAt(kX + 6, kY + 7).attr, MakeAttr(15, 0));
    EXPECT_NE(Row(kY + 16, kX + 3, kX + 17).find("Akceptuj"), std::string::npos);
    EXPECT_NE(Row(kY + 16, kX + 18, kX + 32).find("Anuluj"), std::string::npos);
    EXPECT_EQ(Row(kY + 17, kX + 56, kX + 66), " Tab Space ");
  });
  t.Esc();
  Run();
}

TEST_F(ConfigDialogTest, KeysEditFieldsAndBoxesAndEnterAccepts) {
  ClearField();
  t.Text("DICT").Enter();
  ClearField();
  t.Text("COM2").Enter();
  ClearField();
  // The low 8 bits are kept, so 300 - 256 = 44 is shown once the field is left.
  t.Text("300").Enter();
  t.Then([] {
    EXPECT_EQ(ScreenText(kY + 4, kX + 4, kX + 6), "44 ");
    EXPECT_EQ(CellAt(kX + 4, kY + 4).attr, W());
  });
  ClearField();
  // Not a number, so the minimum word length becomes 0.
  t.Text("x").Enter();
  // The list: box 1 is current; Space flips it, Down and Up move with wrapping.
  t.Then([] {
    // Two columns matter in the list: kX + 4 holds the mark of the current box and kX + 6 the
    // box's own state.
    EXPECT_EQ(CellAt(kX + 4, kY + 7), (term::Cell{0xFB, MakeAttr(143, 2)}));
    EXPECT_EQ(CellAt(kX + 4, kY + 13).attr, H());
  });
  t.Key(' ');
  t.Ext(term::kDown).Ext(term::kDown);
  t.Then([] {
    EXPECT_EQ(CellAt(kX + 4, kY + 7), (term::Cell{' ', H()}));
    EXPECT_EQ(CellAt(kX + 4, kY + 9), (term::Cell{0xFB, MakeAttr(143, 2)}));
    EXPECT_EQ(CellAt(kX + 6, kY + 7).ch, ' ');  // box 1 now off
  });
  t.Key(' ');  // sound on
  t.Ext(term::kUp).Ext(term::kUp).Ext(term::kUp);  // 3 -> 2 -> 1 -> 7
  t.Key(' ');
  t.Then([] { EXPECT_EQ(CellAt(kX + 6, kY + 13).ch, 0xFB); });
  // Tab leaves the list for the buttons; the current-box mark goes and the column returns to its
  // resting colour.
  t.Key(9);
  t.Then([] {
    EXPECT_EQ(CellAt(kX + 4, kY + 13), (term::Cell{' ', W()}));
    EXPECT_EQ(CellAt(kX + 4, kY + 7).attr, W());
  });
  // On the buttons Enter accepts, and only now do the edits reach Settings.
  t.Enter();
  Run();

  EXPECT_EQ(Describe(Settings),
            "folder=DICT port=COM2 max=44 min=0 tabs=0 suggest=0 sound=0 hyph=0 mark=0 user=1 skip=1");
  // The sound box was switched on, which is SoundOn 0 and turns the beep on.
  EXPECT_TRUE(FullFieldBeep);
}

TEST_F(ConfigDialogTest, MouseTogglesBoxesAndClicksOk) {
  ToBoxes();
  // Pressed on box 5, dragged to box 6 and released there: box 6 flips.
  t.MouseTo(kBoxMouseCol, BoxMouseRow(5), 1);
  // While the button is held the mark follows the mouse, but no box changes yet.
  t.Then([] { EXPECT_EQ(CellAt(kX + 4, kY + 11).ch, 0xFB); });
  t.MouseTo(kBoxMouseCol, BoxMouseRow(6), 1);
  t.Then([] {
    EXPECT_EQ(CellAt(kX + 4, kY + 11).ch, ' ');
    EXPECT_EQ(CellAt(kX + 4, kY + 12).ch, 0xFB);
  });
  // The release flips the box under the mouse, here UserCorrection, which ends as user=0.
  t.MouseTo(kBoxMouseCol, BoxMouseRow(6), 0);
  // The row above box 1 counts as box 1.
  t.Click(kBoxMouseCol, BoxMouseRow(0));
  // Released outside the column: nothing flips.
  t.MouseTo(kBoxMouseCol, BoxMouseRow(5), 1).MouseTo(kX + 20, BoxMouseRow(5), 1);
  // Box 5 was pressed first, yet it must stay as it was: mark=0 below.
  t.MouseTo(kX + 20, BoxMouseRow(5), 0);
  // The right button goes to the buttons; a click on OK accepts.
  t.MouseTo(kX + 20, kY + 10, 2).MouseTo(kX + 20, kY + 10, 0);
  t.MouseTo(kX + 5, kY + 15, 1);
  // Screen row kY + 16 is mouse row kY + 15. The press just changes the button's colour; the
  // release accepts.
  t.Then([] { EXPECT_EQ(CellAt(kX + 6, kY + 16).attr, MakeAttr(PressFg, PressBg)); });
  t.MouseTo(kX + 5, kY + 15, 0);
  Run();

  EXPECT_EQ(Describe(Settings), "folder=SLOWNIK.DKT port=LPT1 max=2 min=2 tabs=0 suggest=0 sound=5"
                                " hyph=0 mark=0 user=0 skip=0");
  EXPECT_FALSE(FullFieldBeep);
}

// Each script edits something and then leaves from a different stage of the dialog, once by the
// cancel button; none of the edits may reach Settings.
TEST_F(ConfigDialogTest, EscAnywhereLeavesSettings) {
  using Script = std::function<void()>;
  const struct {
    const char* name;
    Script script;
  } cases[] = {
      {"folder", [this] { t.Text("NEW").Esc(); }},
      {"number",
       [this] {
         t.Text("X").Enter();
         ClearField();
         t.Text("COM9").Enter().Text("1").Esc();
       }},
      {"boxes",
       [this] {
         t.Text("X");
         ToBoxes();
         t.Key(' ').Ext(term::kDown).Key(' ').Esc();
       }},
      {"buttons", [this] { t.Text("Q").Key(9).Esc(); }},
      {"cancel button",
       [this] { t.Text("Q").Enter().Text("Z").Key(9).Click(kX + 20, kY + 15); }},
      {"right button, then Esc",
       [this] {
         t.Text("Q").MouseTo(kX + 30, kY + 1, 2).MouseTo(kX + 30, kY + 1, 0).Esc();
       }},
  };
  // With SoundOn 0 an accepted dialog would turn FullFieldBeep on, so finding it still false shows
  // that nothing was applied.
  Settings.SoundOn = 0;
  FullFieldBeep = false;
  const std::string before = Describe(Settings);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This only queues the events; Run plays them.
    c.script();
    Run();
    EXPECT_EQ(Describe(Settings), before);
    EXPECT_FALSE(FullFieldBeep);
  }
}

TEST_F(ConfigDialogTest, AcceptSetsFullFieldBeepFromTheSoundBox) {
  for (uint8_t sound_on : {0, 5}) {
    SCOPED_TRACE(int(sound_on));
    Settings.SoundOn = sound_on;
    // Starts as the opposite of what accepting must give, so an untouched flag fails the test.
    FullFieldBeep = sound_on != 0;
    const std::string before = Describe(Settings);
    // The bell count goes on rising over both passes, so the difference is compared.
    const int bells = t.bells;
    // Tab, or the right button, in the buttons goes back to the folder field.
    t.Key(9).Key(9);
    t.Then([] { EXPECT_EQ(CellAt(kX + 22, kY + 1).attr, H()); });
    t.Key(9).MouseTo(kX + 40, kY + 10, 2).MouseTo(kX + 40, kY + 10, 0);
    t.Then([] { EXPECT_EQ(CellAt(kX + 22, kY + 1).attr, H()); });
    // From the folder field Tab goes to the buttons, where Enter accepts with nothing edited.
    t.Key(9).Enter();
    Run();
    EXPECT_EQ(t.bells - bells, sound_on == 0 ? 1 : 0);  // the opening click
    EXPECT_EQ(FullFieldBeep, sound_on == 0);
    EXPECT_EQ(Describe(Settings), before);
  }
}

TEST_F(ConfigDialogTest, BoxFromAHandMadeValueFlipsToProperValues) {
  RawRecord r;
  // A true value other than 1, as a file made by hand may hold. It must show as checked, and one
  // flip must clear it.
  r.options[8] = 7;  // SkipUnidentifiedWords
  WriteAll(DefaultFile(), r.Bytes());
  LoadConfiguration("");
  ToBoxes();
  t.Then([] { EXPECT_EQ(CellAt(kX + 6, kY + 13).ch, 0xFB); });
  // Up from box 1 wraps to box 7, which Space then switches off.
  t.Ext(term::kUp).Key(' ');
  t.Then([] { EXPECT_EQ(CellAt(kX + 6, kY + 13).ch, ' '); });
  t.Key(' ');
  t.Then([] { EXPECT_EQ(CellAt(kX + 6, kY + 13), (term::Cell{0xFB, MakeAttr(15, 0)})); });
  t.Key(9).Enter();
  Run();
  EXPECT_TRUE(Settings.SkipUnidentifiedWords);
  // Writes the record back: after being switched off and on, the flag is stored as 1, no longer as
  // 7.
  CopyConfigRecord(0);
  EXPECT_EQ(Config.bytes[269], 1);
}

}  // namespace
