/*
 * Puts the program's global state back to a known start before a test and detaches the terminal
 * afterwards, so that tests in one process don't see each other's records, windows or dialog
 * hooks. The folder fixture builds on this: its set-up runs after the headless one and its
 * tear-down before it.
 */
#include "test_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/file_commands.h"
#include "standards/standard_table.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

void HeadlessTest::SetUp() {
  term::SetCurrent(&t);
  ResetMouseState();
  MousePresent = true;
  ResetWindowStack();
  ResetPressColours();
  ClearScreen();
  ResetRecords();
  ResetStandardTable();
  FlushKeyboard();
  Dialogs = DialogHooks{};
  IoErrorsReported = 0;
  ExternalRunErrors = 0;
  FileListNames.clear();
}

void HeadlessTest::TearDown() {
  Dialogs = DialogHooks{};
  FileListNames.clear();
  term::SetCurrent(nullptr);
}

void FolderTest::SetUp() {
  HeadlessTest::SetUp();
  char tmpl[] = "/tmp/tekslaw-test-XXXXXX";
  // mkdtemp replaces the X's in the array itself, so the template must be a writable array and not
  // a string literal.
  dir_ = mkdtemp(tmpl);
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  old_cwd_ = cwd;
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  App.ProgramFolder = dir_;
}

void FolderTest::TearDown() {
  // Go back first: the folder about to be deleted must not stay the process's current one.
  EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
  std::string cmd = "rm -rf '" + dir_ + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  HeadlessTest::TearDown();
}

void FolderTest::WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string FolderTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FolderTest::Exists(const std::string& path) {
  // lstat doesn't follow links, so a dangling symbolic link counts as existing.
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string RowText(int row, int x1, int x2) { return MazoviaToUtf8(ScreenText(row, x1, x2)); }
