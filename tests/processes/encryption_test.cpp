// Enciphering with a password: the cipher, the file list, the password
// dialog, batch runs and write failures.
#include "processes/encryption.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/file_commands.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

// Fixture with fixed source and target names in the test's folder. Tests either run the command
// externally through Encipher, or set App themselves and script the keys for the password dialog.
class EncryptionTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    App.SourceFile = P("src.bin");
    App.TargetFile = P("dst.bin");
  }
  void TearDown() override {
    FolderTest::TearDown();
  }
  // An external run with the password given, as -HS gives it.
  std::string Encipher(const std::string& bytes, const std::string& password) {
    // External mode together with a non-empty password keeps the dialog closed. The method writes
    // src.bin and reads dst.bin by name, so App.SourceFile and App.TargetFile must point to them
    // when it is called.
    App.ExternalMode = true;
    App.Password = password;
    WriteFile(P("src.bin"), bytes);
    EncryptText();
    return ReadFile(P("dst.bin"));
  }
  // Source byte j XOR password byte j mod L XOR the password's byte sum.
  static std::string Expected(const std::string& bytes, const std::string& password) {
    // The sum is kept to 8 bits: "abc" adds up to 0x126, which leaves 0x26. The casts keep bytes
    // above 0x7F from counting as negative where char is signed.
    uint8_t k = 0;
    for (char c : password) k = static_cast<uint8_t>(k + static_cast<uint8_t>(c));
    std::string out = bytes;
    for (std::size_t j = 0; j < out.size(); ++j)
      out[j] = static_cast<char>(static_cast<uint8_t>(out[j]) ^ static_cast<uint8_t>(password[j % password.size()]) ^ k);
    return out;
  }
  void CollectReports() {
    Dialogs.batch = true;
    Dialogs.report = [this](std::string_view title, std::string_view text) {
      reports_.push_back(std::string(title) + ": " + std::string(text));
    };
  }

  std::vector<std::string> reports_;
};

TEST_F(EncryptionTest, Cipher) {
  // Zero bytes with "abc": K = 0x26, the pattern a^K b^K c^K repeats.
  EXPECT_EQ(Encipher(std::string(7, '\0'), "abc"), "GDEGDEG");
  EXPECT_EQ(App.SourceSize, 7);

  std::string text;
  // The i / 256 term keeps the data from repeating every 256 bytes. The password has 6 bytes in
  // UTF-8, so losing its position between two blocks would show unless the block length were a
  // multiple of 6.
  for (int i = 0; i < 200000; ++i) text += static_cast<char>(i * 7 + i / 256);
  const std::string once = Encipher(text, "hasło");
  EXPECT_EQ(once, Expected(text, "hasło"));
  WriteFile(P("once.bin"), once);
  App.SourceFile = P("once.bin");
  App.TargetFile = P("twice.bin");
  // Called directly because Encipher would write src.bin, while this run has to read once.bin.
  EncryptText();
  EXPECT_EQ(ReadFile(P("twice.bin")), text);  // twice with the same password: the source again
  App.SourceFile = P("src.bin");
  App.TargetFile = P("dst.bin");
  EXPECT_NE(Encipher(once, "inne"), text);

  EXPECT_EQ(Encipher(text, "Q"), text);  // one byte: K equals it, every byte XOR 00
  // dst.bin still holds the 200000 bytes of the run before, so an empty result shows that an empty
  // source replaces the old target.
  EXPECT_EQ(Encipher("", "abc"), "");
  EXPECT_TRUE(Exists(P("dst.bin")));

  // The byte values 1 to 255 add up to 32640, or 0x7F80, so K is 0x80. The 1000 source bytes run
  // through this password almost four times.
  std::string longest(255, 'x');
  for (int i = 0; i < 255; ++i) longest[i] = static_cast<char>(i + 1);
  EXPECT_EQ(Encipher(text.substr(0, 1000), longest), Expected(text.substr(0, 1000), longest));
  EXPECT_EQ(IoErrorsReported, 0);
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(EncryptionTest, FileListRestartsThePasswordForEachFile) {
  WriteFile(P("a.txt"), "pierwszy");
  WriteFile(P("b.txt"), "drugi plik");
  FileListNames = {"a.txt", "b.txt"};
  App.FileListMode = true;
  App.FileListCount = 2;
  // StepFileList('N') moves on by one, so starting from -1 it selects the first file. The single
  // EncryptText call then works through the whole list.
  App.FileListIndex = -1;
  StepFileList('N');
  App.ExternalMode = true;
  App.Password = "xyz";
  EncryptText();
  EXPECT_EQ(ReadFile(P("a.tx1")), Expected("pierwszy", "xyz"));
  // "pierwszy" has 8 bytes and the password 3, so a position carried over would start this file at
  // "z" instead of "x".
  EXPECT_EQ(ReadFile(P("b.tx1")), Expected("drugi plik", "xyz"));
  EXPECT_EQ(App.FileListIndex, 0);  // advanced past the last back to the first
}

TEST_F(EncryptionTest, PasswordDialog) {
  const int X = 20, Y = 7;
  // Each row gives the password offered, the input and the returned password; "" stands for a
  // cancelled dialog. Typing goes in front of an offered word. Leaving the field with Tab keeps
  // what was typed, but coming back starts from the offered password again: "1" is lost and "2"
  // before "old" gives "2old". Click takes Y + 4 for the buttons that RowText reads in row Y + 5.
  const struct {
    const char* name;
    std::string current;
    std::function<void(term::HeadlessTerminal&)> script;
    std::string result;
  } kCases[] = {
      {"typed", "", [](term::HeadlessTerminal& s) { s.Text("tajne").Enter(); }, "tajne"},
      {"offered again", "stare", [](term::HeadlessTerminal& s) { s.Enter(); }, "stare"},
      {"empty Enter ignored", "", [](term::HeadlessTerminal& s) { s.Enter().Text("x").Enter(); }, "x"},
      {"Esc in the field", "stare", [](term::HeadlessTerminal& s) { s.Text("abc").Esc(); }, ""},
      {"Tab out, Enter", "", [](term::HeadlessTerminal& s) { s.Text("ab").Key(9).Enter(); }, "ab"},
      {"Tab back starts from the old one", "old",
       [](term::HeadlessTerminal& s) { s.Text("1").Key(9).Key(9).Text("2").Enter(); }, "2old"},
      {"empty, Enter outside ignored", "",
       [](term::HeadlessTerminal& s) { s.Key(9).Enter().Key(9).Text("k").Enter(); }, "k"},
      {"Esc outside", "stare", [](term::HeadlessTerminal& s) { s.Key(9).Esc(); }, ""},
      {"click Akceptuj", "", [](term::HeadlessTerminal& s) { s.Text("m").Click(X + 5, Y + 4); }, "m"},
      {"click Anuluj", "", [](term::HeadlessTerminal& s) { s.Text("m").Click(X + 20, Y + 4); }, ""},
      {"right button is Tab", "",
       [](term::HeadlessTerminal& s) { s.Text("r").MouseTo(5, 5, 2).MouseTo(5, 5, 0).Click(X + 5, Y + 4); }, "r"},
  };
  for (const auto& c : kCases) {
    // The whole input is queued before the dialog opens, because EnterPassword does not return
    // until it is closed. ScriptDone then shows that no key was left over.
    c.script(t);
    EXPECT_EQ(EnterPassword(c.current, X, Y).str(), c.result) << c.name;
    EXPECT_TRUE(t.ScriptDone()) << c.name;
    EXPECT_EQ(Windows.count, 0) << c.name;
  }

  // The window, its buttons and the hidden field.
  t.Then([&] {
    EXPECT_NE(RowText(Y).find(" Wprowadź hasło "), std::string::npos);
    EXPECT_EQ(RowText(Y + 2, X + 5, X + 10), "Hasło:");
    EXPECT_NE(RowText(Y + 5).find("Akceptuj"), std::string::npos);
    EXPECT_NE(RowText(Y + 5).find("Anuluj"), std::string::npos);
  });
  t.Text("sekret");
  t.Then([&] { EXPECT_EQ(ScreenText(Y + 3, X + 5, X + 10), "******"); });
  t.Key(9);
  t.Then([&] {
    // After Tab the password is still shown as stars. The 6 stars and 25 blanks fill the 31
    // columns from X + 5 to X + 35, now in the window's own background colour.
    EXPECT_EQ(ScreenText(Y + 3, X + 5, X + 35), "******" + std::string(25, ' '));
    EXPECT_EQ(CellAt(X + 5, Y + 3).attr, MakeAttr(15, App.WindowColour));
  });
  t.Enter();
  EXPECT_EQ(EnterPassword("", X, Y).str(), "sekret");
}

TEST_F(EncryptionTest, CommandAsksUnlessTheCommandLineGaveThePassword) {
  WriteFile(P("src.bin"), "abc");
  // Esc in the dialog: the password is gone and nothing is created.
  App.Password = "stare";
  // The status line has to be checked from within the script, since EncryptText puts back "Wybór
  // opcji" before it returns.
  t.Then([] { EXPECT_EQ(RowText(24, 14, 54), "Szyfr. / Deszyfr. (ESC - przer. operacji)"); });
  t.Esc();
  EncryptText();
  EXPECT_TRUE(App.Password.empty());
  EXPECT_FALSE(Exists(P("dst.bin")));
  EXPECT_EQ(RowText(24, 14, 24), "Wybór opcji");
  // A typed password is kept for the next time.
  t.Text("kot").Enter();
  // Esc has cleared the old password, so the field starts empty and the result is "kot" alone.
  EncryptText();
  EXPECT_EQ(App.Password, "kot");
  EXPECT_EQ(ReadFile(P("dst.bin")), Expected("abc", "kot"));
  // An external run without a password still asks.
  App.Password.clear();
  App.ExternalMode = true;
  t.Text("pies").Enter();
  EncryptText();
  EXPECT_EQ(ReadFile(P("dst.bin")), Expected("abc", "pies"));
  EXPECT_TRUE(t.ScriptDone());
}

// With no one to ask, the missing password becomes a message and one error of the external run,
// and the target is not created.
TEST_F(EncryptionTest, BatchRunWithoutPasswordDoesNothing) {
  CollectReports();
  App.ExternalMode = true;
  WriteFile(P("src.bin"), "abc");
  EncryptText();
  EXPECT_FALSE(Exists(P("dst.bin")));
  EXPECT_EQ(reports_, (std::vector<std::string>{"Komunikat: Brak hasła !"}));
  EXPECT_EQ(ExternalRunErrors, 1);
}

TEST_F(EncryptionTest, WriteFailureIsReported) {
  CollectReports();
  App.ExternalMode = true;
  App.Password = "abc";
  // This device can be opened, but each write to it fails for lack of space, so the error comes
  // from writing and not from creating the target. It must be reported once, although there is far
  // more to write than a few bytes.
  App.TargetFile = "/dev/full";
  WriteFile(P("src.bin"), std::string(100000, 'a'));
  EncryptText();
  EXPECT_EQ(reports_, (std::vector<std::string>{"Informacja: Błąd nr : 101 Błąd podczas zapisywania na dysku !"}));
  EXPECT_EQ(IoErrorsReported, 1);
}

}  // namespace
