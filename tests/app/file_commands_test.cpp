// The Plik commands that need no chooser: the rename dialog, the file list
// and its stepping.
#include "app/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/app_state.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

// Exercises path splitting, the rename dialog, stepping through a file list and the choice of a
// free target extension. Dialog tests queue their keys and screen checks first, because the dialog
// call that follows consumes them before it returns; the files on disk are checked afterwards. The
// other tests work through the global App record, so they fill its fields before a call or read
// them after it.
class FileCommandsTest : public FolderTest {
 protected:
  void Touch(const std::string& name, const std::string& content = "x") { WriteFile(P(name), content); }
  static std::string Read(const std::string& path) { return ReadFile(path); }
  // Empties a field and types a new text (Shift+Esc empties and goes on).
  void Type(std::string_view mazovia) { t.Key(27, term::kLeftShift).Text(mazovia); }

};

// The folder keeps its final slash, and the last dot of the name starts the extension:
// archiwum.tar.gz gives archiwum.tar and .gz. A dot that begins the name, or one inside a folder
// such as b.c, starts none.
TEST_F(FileCommandsTest, SplitPathKeepsLongNames) {
  const struct { const char* path; const char* folder; const char* name; const char* ext; } kCases[] = {
      {"/home/ola/list.txt", "/home/ola/", "list", ".txt"},
      {"archiwum.tar.gz", "", "archiwum.tar", ".gz"},
      {"/x/.profile", "/x/", ".profile", ""},
      {"README", "", "README", ""},
      {"/a/b.c/plik", "/a/b.c/", "plik", ""},
  };
  for (const auto& c : kCases) {
    SplitPath(c.path);
    EXPECT_EQ(App.SplitFolder, c.folder) << c.path;
    EXPECT_EQ(App.SplitName, c.name) << c.path;
    EXPECT_EQ(App.SplitExt, c.ext) << c.path;
  }
  std::string long_name(200, 'n');
  SplitPath("/tmp/" + long_name + ".txt");
  EXPECT_EQ(App.SplitName.size(), 200u);
}

TEST_F(FileCommandsTest, RenameDialogRenamesInPlace) {
  Touch("stary.txt", "dane");
  t.Then([] { EXPECT_NE(MazoviaToUtf8(ScreenText(8, 25, 63)).find("Wprowadź nową nazwę"), std::string::npos); });
  Type("nowy");
  t.Enter();
  Type("md");
  t.Enter();
  t.Enter();  // the accept button
  RenameFileDialog(25, 8, 38, 5, P("stary.txt"));
  EXPECT_FALSE(Exists(P("stary.txt")));
  EXPECT_EQ(Read(P("nowy.md")), "dane");
  EXPECT_EQ(Windows.count, 0);
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(FileCommandsTest, RenameKeepsPolishNamesAndDropsAnEmptyExtension) {
  Touch("żółw.txt");
  t.Enter();     // name unchanged
  Type("");      // empty extension
  t.Enter().Enter();
  RenameFileDialog(25, 8, 38, 5, P("żółw.txt"));
  // The dot goes together with the cleared extension, so żółw.txt becomes plain żółw.
  EXPECT_TRUE(Exists(P("żółw")));
}

TEST_F(FileCommandsTest, RenameRefusesBadNamesAndExistingFiles) {
  Touch("a.txt", "A");
  Touch("b.txt", "B");
  // An empty name keeps the dialog open; a name with a blank too; Esc leaves.
  Type("");
  t.Enter().Enter().Enter();
  Type("z z");
  t.Enter().Enter().Enter();
  t.Then([] { EXPECT_EQ(Windows.count, 1); });
  t.Esc();
  RenameFileDialog(25, 8, 38, 5, P("a.txt"));
  EXPECT_TRUE(Exists(P("a.txt")));

  // Renaming onto an existing file would destroy it: refused with a message.
  Type("b");
  // Only the name was retyped; the extension field still holds txt, so the target is b.txt, which
  // exists.
  t.Enter().Enter().Enter();
  t.Then([] { EXPECT_NE(MazoviaToUtf8(ScreenText(12, 1, 80)).find("już istnieje"), std::string::npos); });
  t.Enter();
  RenameFileDialog(25, 8, 38, 5, P("a.txt"));
  EXPECT_EQ(Read(P("a.txt")), "A");
  EXPECT_EQ(Read(P("b.txt")), "B");
}

TEST_F(FileCommandsTest, FileListStepsWithWrapAround) {
  std::ofstream out(FileListPath(), std::ios::binary);
  for (const std::string& name : {std::string("jeden.txt"), std::string("dwa.txt"), std::string(200, 'x') + ".doc"}) {
    // Each record is 256 bytes: a length byte, the name from offset 1, then zero padding.
    // Replacing as many bytes as the name has keeps that size, up to 255.
    std::string rec(256, '\0');
    rec[0] = static_cast<char>(name.size());
    rec.replace(1, name.size(), name);
    out << rec;
  }
  out << "\x05cut"; // a record cut short is not a name
  out.close();
  ASSERT_TRUE(ReadFileList());
  ASSERT_EQ(FileListNames.size(), 3u);
  App.FileListMode = true;
  App.FileListCount = 3;
  // Starting before the first entry makes the first N land on 0. From there p wraps back to 2 and
  // n wraps forward to 0; letter case does not matter, and an unknown key such as ? leaves the
  // index alone.
  App.FileListIndex = -1;
  const struct { char dir; int index; const char* source_start; } kSteps[] = {
      {'N', 0, "jeden.txt"}, {'p', 2, "xxxxx"}, {'n', 0, "jeden.txt"},
      {'N', 1, "dwa.txt"}, {'?', 1, "dwa.txt"}, {'N', 2, "xxx"}, {'N', 0, "jeden"},
  };
  for (const auto& s : kSteps) {
    StepFileList(s.dir);
    EXPECT_EQ(App.FileListIndex, s.index);
    EXPECT_EQ(App.SourceFile.view().substr(0, std::string_view(s.source_start).size()), s.source_start);
  }
  StepFileList('N');
  EXPECT_EQ(App.TargetName, "DWA.TX1");
  // The panel counts from one, so index 1 is shown as 2.
  EXPECT_EQ(MazoviaToUtf8(ScreenText(21, 47, 70)), "Numer pliku w liście : 2");
  EXPECT_EQ(MazoviaToUtf8(ScreenText(22, 47, 70)), "Wybranych plików     : 3");
}

TEST_F(FileCommandsTest, TargetExtensionCandidates) {
  App.SplitFolder = dir_ + "/";
  App.SplitName = "LIST";
  EXPECT_EQ(DeriveTargetExtension(".TXT"), ".TX1");
  EXPECT_EQ(DeriveTargetExtension(".TX1"), ".TX2");
  Touch("LIST.TX1");
  mkdir(P("LIST.TX2").c_str(), 0700);  // a folder of that name is not overwritten either
  // Both .TX1 and .TX2 are taken by now, so the digit moves on to 3.
  EXPECT_EQ(DeriveTargetExtension(".TXT"), ".TX3");
  EXPECT_EQ(DeriveTargetExtension(""), "1");
  // The digit replaces the third letter and the rest is dropped.
  EXPECT_EQ(DeriveTargetExtension(".html"), ".ht1");
}

}  // namespace
