/*
 * Each command asks the chooser for a path and stores it in App, where the other functions pick it
 * up. SplitPath cuts a path into the App.Split fields and the target derivation reads them, so the
 * split has to come first. Marked files travel through "filelist.$$$": the chooser writes it,
 * ReadFileList loads it and StepFileList turns one name at a time into source and target. When a
 * source or target choice is cancelled, the earlier path is put back.
 */
#include "app/file_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/app_state.h"
#include "app/file_chooser.h"
#include "app/main_screen.h"
#include "ui/codepage.h"
#include "ui/file_checks.h"
#include "ui/io_result.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/string_ops.h"
#include "ui/text_output.h"
#include "ui/window_stack.h"

std::vector<std::string> FileListNames;

namespace {

// The chooser's extension filter.
constexpr const char* kExtensionFilter = "txt tx1 tx2 tx3 doc do1 do2 do3 htm diz di1 di2 di3 dbf me nfo";
// A file-list record: a length byte and room for a whole host name.
constexpr std::size_t kFileListRecord = 256;

// lstat does not follow links, so a broken link counts as existing and its name is not handed out
// as free.
bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

void DeriveTargetFromSplit() {
  App.TargetName = App.SplitName + DeriveTargetExtension(App.SplitExt);
  App.TargetFile = App.SplitFolder + App.TargetName;
}

}  // namespace

void SplitPath(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view folder = slash == std::string_view::npos ? "" : path.substr(0, slash + 1);
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  // A leading dot belongs to the name (".profile" has no extension).
  if (dot == 0 || dot == std::string_view::npos) dot = base.size();
  App.SplitFolder = folder;
  App.SplitName = base.substr(0, dot);
  App.SplitExt = base.substr(dot);
}

String255 DeriveTargetExtension(std::string_view ext) {
  const std::string stem = App.SplitFolder.str() + App.SplitName.str();
  // Beyond 999 the numbers simply grow, so that no existing file is ever chosen.
  for (int i = 1; i < 100000; ++i) {
    std::string digits = std::to_string(i);
    // The extension, dot included, keeps to four characters while the number has at most three
    // digits: ".txt" gives ".tx1" for 1, ".t10" for 10 and ".100" for 100.
    int keep = 4 - static_cast<int>(digits.size());
    std::string candidate = std::string(ext.substr(0, keep > 0 ? static_cast<std::size_t>(keep) : 0)) + digits;
    if (candidate != ext && !EntryExists(stem + candidate)) return String255(candidate);
  }
  return String255(ext);
}

std::string FileListPath() { return App.ProgramFolder.str() + "/filelist.$$$"; }

bool ReadFileList() {
  // Emptied first, so a failed read leaves no names from an earlier list.
  FileListNames.clear();
  std::ifstream in(FileListPath(), std::ios::binary);
  if (!in) {
    ReportIoError(IoResultFromErrno(errno, false));
    return false;
  }
  char rec[kFileListRecord];
  while (in.read(rec, sizeof rec)) {
    // Without the unsigned cast a length above 127 could turn negative and become a huge size. At
    // most 255, it fits the bytes after rec[0].
    std::size_t len = static_cast<unsigned char>(rec[0]);
    FileListNames.emplace_back(rec + 1, len);
  }
  return true;
}

void StepFileList(char direction) {
  App.PickedName.clear();
  if (direction == 'P' || direction == 'p') App.FileListIndex--;
  else if (direction == 'N' || direction == 'n') App.FileListIndex++;
  // Wraps at both ends: with five names, 'N' from index 4 gives 0 and 'P' from 0 gives 4.
  if (App.FileListIndex >= App.FileListCount) App.FileListIndex = 0;
  else if (App.FileListIndex < 0) App.FileListIndex = App.FileListCount - 1;
  if (App.FileListIndex >= 0 && App.FileListIndex < static_cast<int32_t>(FileListNames.size()))
    App.FileListEntry = FileListNames[static_cast<std::size_t>(App.FileListIndex)];
  App.SourceFile = App.FileListEntry;
  SplitPath(App.SourceFile);
  App.SourceName = App.SplitName + App.SplitExt;
  DeriveTargetFromSplit();
  // Only the bare names are upper-cased, after the target path has been built. SourceFile and
  // TargetFile keep their case, which a case-sensitive file system needs to find the file.
  App.SourceName = AsciiUpperCase(App.SourceName);
  App.TargetName = AsciiUpperCase(App.TargetName);
  ShowCurrentStatus(0);
}

void ChooseSourceFile() {
  ShowHint(Mz("Wybór pliku źródłowego"));
  App.FileListMode = false;
  App.FileListIndex = 0;
  App.FileListCount = 0;
  // Holds the old path across the chooser, since a cancelled choice leaves SourceFile empty. In
  // external mode the chooser is skipped and SourceFile stays as it was.
  App.PickedName = App.SourceFile;
  if (!App.ExternalMode)
    App.SourceFile = ChooseFile(15, 4, 50, 17, 15, 1, 2, 0, Mz(" Plik źródłowy "), "", "",
                                kExtensionFilter, 0);
  if (App.SourceFile.empty()) App.SourceFile = App.PickedName;
  if (!App.SourceFile.empty()) {
    App.SourceSize = FileSizeOf(App.SourceFile);
    SplitPath(App.SourceFile);
    App.SourceName = App.SplitName + App.SplitExt;
    DeriveTargetFromSplit();
  }
  App.StatusDirty = true;
  ShowHint(Mz("Wybór opcji"));
}

void ChooseTargetFile() {
  ShowHint(Mz("Wybór pliku docelowego"));
  App.PickedName = App.TargetFile;
  if (!App.ExternalMode)
    App.TargetFile = ChooseFile(15, 4, 50, 17, 15, 0, 2, 1, Mz(" Plik docelowy "), "", "",
                                kExtensionFilter, 0);
  if (App.TargetFile.empty()) App.TargetFile = App.PickedName;
  if (!App.TargetFile.empty()) {
    bool same_as_source = App.TargetFile == App.SourceFile;
    SplitPath(App.TargetFile);
    // KeepTargetName is overruled when the target is the source itself: "/d/a.txt" for both
    // becomes "/d/a.tx1", or the next free number.
    if (!App.KeepTargetName || same_as_source) {
      DeriveTargetFromSplit();
    } else {
      App.TargetName = App.SplitName + App.SplitExt;
      App.TargetFile = App.SplitFolder + App.TargetName;
    }
  }
  App.StatusDirty = true;
  ShowHint(Mz("Wybór opcji"));
}

void BuildFileList() {
  ShowHint(Mz("Wybór plików źródłowych"));
  App.FileListMode = true;
  // From -1 the StepFileList('N') below lands on index 0, the first name; the count must be set
  // before that step, as the wrap-around uses it.
  App.FileListIndex = -1;
  App.FileListCount = 0;
  // The list folder passed here has to match FileListPath, where ReadFileList looks.
  App.PickedName = ChooseFile(15, 4, 50, 17, 15, 1, 2, 0, Mz(" Wybierz pliki "), "",
                              App.ProgramFolder, kExtensionFilter, 1);
  // The order matters: after a cancelled choice the list is not read, so a file left by an earlier
  // choice cannot be taken for a new one.
  if (App.PickedName.empty() || !ReadFileList() || FileListNames.empty()) {
    App.FileListMode = false;
    App.StatusDirty = true;
  } else {
    App.FileListCount = static_cast<int32_t>(FileListNames.size());
    StepFileList('N');
    App.StatusDirty = false;
  }
  ShowHint(Mz("Wybór opcji"));
}

void DeleteFileCommand() {
  ShowHint(Mz("Wybór pliku do usunięcia"));
  App.PickedName = ChooseFile(15, 4, 50, 17, 15, 0, 2, 0, Mz(" Plik do usunięcia "), "", "",
                              kExtensionFilter, 0);
  if (!App.PickedName.empty()) {
    // Mazovia has one byte per character, so the size is the width on screen; UTF-8 would count
    // Polish letters twice.
    String255 shown = Utf8ToMazovia(App.PickedName);
    // Centres on column 40: 20 characters give x = 30, and 5 give 37, as 2.5 rounds to 3.
    int x = 40 - static_cast<int>(std::lround(shown.size() / 2.0));
    if (AskYesNo(x, 6, 15, 2, Mz("Usunąć ten plik ?"), shown, Mz(" Pytanie "))) {
      // A file that cannot be deleted is said so: nothing fails unnoticed.
      if (unlink(App.PickedName.str().c_str()) != 0) ReportIoError(IoResultFromErrno(errno, true));
    }
  }
  ShowHint(Mz("Wybór opcji"));
}

void RenameFileCommand() {
  ShowHint(Mz("Wybór pliku do zmiany nazwy"));
  App.PickedName = ChooseFile(23, 4, 0, 17, 15, 0, 2, 0, Mz(" Plik do zmiany nazwy "), "", "",
                              kExtensionFilter, 0);
  if (!App.PickedName.empty()) RenameFileDialog(25, 8, 38, 5, App.PickedName);
  ShowHint(Mz("Wybór opcji"));
}

namespace {

}  // namespace

void RenameFileDialog(int x, int y, int w, int h, std::string_view name) {
  const int W = App.WindowColour;
  const int H = App.HighlightColour;
  OpenWindow(x, y, x + w, y + h, 15, 3, 3, 2, 0, 1, Mz(" Wprowadź nową nazwę "), "");
  DrawButton(x + 1, y + h - 1, 15, 1, 0, 3, 3, 14, 0, 0, Mz(" Akceptuj (*◄┘*)  "));
  DrawButton(x + 16, y + h - 1, 15, 4, 0, 3, 3, 14, 0, 0, Mz(" Anuluj (*Esc*)  "));
  WriteAt(x + w - 6, y + h, 15, 3, " TAB ");
  ShowHint(Mz("Zmiana nazwy pliku"));
  SplitPath(name);
  const std::string old_name = App.SplitName.str();
  // Drops the dot; substr(1) on an empty string would throw, hence the test.
  const std::string old_ext = App.SplitExt.empty() ? "" : App.SplitExt.str().substr(1);
  // The fields edit Mazovia text; host names are UTF-8.
  String255 shown_name = Utf8ToMazovia(old_name);
  String255 shown_ext = Utf8ToMazovia(old_ext);
  WriteAt(x + 3, y + 2, 0, 3, "Plik:");
  WriteAt(x + 10, y + 2, 15, H, Blanks(8));
  WriteAt(x + 19, y + 2, 15, W, Blanks(3));
  WriteAt(x + 19, y + 2, 15, W, LeftPart(shown_ext, 3));

  String255 new_name = shown_name;
  String255 new_ext = shown_ext;
  uint8_t key = 0;
  auto has_blank = [](const String255& s) { return s.view().find(' ') != std::string_view::npos; };
  do {
    TextColour(15);
    EditLine(x + 10, y + 2, H, 8, 255, 0, "", new_name, new_name, key);
    WaitMouseRelease();
    WriteAt(x + 10, y + 2, 15, W, LeftPart(new_name + Blanks(8), 8));
    // Key 27 is Esc and 9 is Tab: Tab in the name field passes over the extension to the buttons,
    // Esc skips both.
    if (key != 27 && key != 9) {
      EditLine(x + 19, y + 2, H, 3, 255, 0, "", new_ext, new_ext, key);
      WaitMouseRelease();
      WriteAt(x + 19, y + 2, 15, W, LeftPart(new_ext + Blanks(3), 3));
    }
    if (key != 27) {
      HideCursor();
      key = WaitDialogButtons(y + 3, x + 1, x + 13, x + 16, x + 27);
    }
  } while (!(key == 27 || (key == 13 && !new_name.empty() && !has_blank(new_name) && !has_blank(new_ext))));
  HideCursor();

  if (key != 27) {
    // A part left unchanged keeps its host bytes, because characters that Mazovia lacks would not
    // survive the conversion there and back.
    std::string host_name = new_name == shown_name ? old_name : MazoviaToUtf8(new_name);
    std::string host_ext = new_ext == shown_ext ? old_ext : MazoviaToUtf8(new_ext);
    // An empty extension gives a name without one (a trailing dot would be a
    // different name on this file system).
    std::string target = App.SplitFolder.str() + host_name + (host_ext.empty() ? "" : "." + host_ext);
    std::string source(name);
    // An unchanged name is left alone; the check below would otherwise find the file itself and
    // report the name as taken.
    if (target != source) {
      struct stat st;
      if (lstat(target.c_str(), &st) == 0) {
        // Renaming onto an existing file would destroy it.
        MessageBox(0, 10, 14, 4, Mz(" Komunikat "), Mz("Plik o tej nazwie już istnieje !"), "", "");
      } else if (std::rename(source.c_str(), target.c_str()) != 0) {
        ReportIoError(IoResultFromErrno(errno, true));
      }
    }
  }
  App.SplitName = new_name;
  App.SplitExt = new_ext.empty() ? String255() : "." + new_ext;
  CloseWindow();
}
