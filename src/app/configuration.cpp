/*
 * Keeps the settings in a fixed binary record on disk and lets the user edit them in a text-mode
 * dialog. Loading passes from the file to Config and on to Settings, saving goes the other way,
 * and CopyConfigRecord is the step between the two records. The dialog edits its own copy in D,
 * filled from Settings when it opens and copied back only on acceptance, and does not write the
 * file itself. Both directions share the same byte offsets, so moving a field changes the file
 * format.
 */
#include "app/configuration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/file_chooser.h"
#include "app/main_screen.h"
#include "terminal/key_legend.h"
#include "ui/codepage.h"
#include "ui/io_result.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/string_ops.h"
#include "ui/text_output.h"
#include "ui/window_stack.h"

ConfigRecord Config;

namespace {

// Offsets of the record's fields.
constexpr int kMagicLength = 0;
constexpr int kMagic = 1;
// A string is a length byte with its text right after it, which StringAt and PutString rely on:
// length at 5, text at 6 to 260, next field at 261.
constexpr int kFolderLength = 5;
constexpr int kFolder = 6;
constexpr int kFolderWidth = 255;
constexpr int kMaxRepeated = 261;
constexpr int kMinLength = 262;
constexpr int kTabs = 263;
constexpr int kAutoSuggest = 264;
constexpr int kSound = 265;
constexpr int kHyphenated = 266;
constexpr int kMarkUnknown = 267;
constexpr int kUserCorrection = 268;
constexpr int kSkipUnidentified = 269;
constexpr int kPortLength = 270;
constexpr int kPort = 271;
// Text at 271 to 274, so the last field ends exactly at the 275 bytes of the record.
constexpr int kPortWidth = 4;

constexpr std::string_view kMagicText = "TKSW";

bool HasMagic(const ConfigRecord& r) {
  return r.bytes[kMagicLength] == kMagicText.size() &&
         std::memcmp(r.bytes + kMagic, kMagicText.data(), kMagicText.size()) == 0;
}

// The length byte comes from the file, so it is cut to the field width: a port length of 200 still
// gives 4 characters. The view points into r and must be used before r changes.
std::string_view StringAt(const ConfigRecord& r, int length_at, int width) {
  std::size_t n = std::min<std::size_t>(r.bytes[length_at], width);
  return {reinterpret_cast<const char*>(r.bytes + length_at + 1), n};
}

// Writes only the length and the text, cut to width; bytes left over from a longer text stay, so
// the caller starts from a zeroed record.
void PutString(ConfigRecord& r, int length_at, int width, std::string_view s) {
  std::size_t n = std::min<std::size_t>(s.size(), width);
  r.bytes[length_at] = static_cast<uint8_t>(n);
  std::memcpy(r.bytes + length_at + 1, s.data(), n);
}

std::string PathOf(std::string_view name) {
  return name.empty() ? DefaultConfigurationPath() : std::string(name);
}

// Reads up to n bytes, going on after partial reads; the count read, or -1.
ssize_t ReadFully(int fd, uint8_t* buf, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, buf + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

// Writes all n bytes, going on after short writes; on false, errno holds the reason.
bool WriteFully(int fd, const uint8_t* buf, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = write(fd, buf + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A zero result sets no errno, and a stale 0 would make WriteRecordSafely go on to the
      // rename.
      if (w == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// The file a save replaces: a symbolic link is written through, so the link
// stays and its target gets the new record.
std::string SaveTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // realpath allocates the result with malloc, so the pointer frees it. If the link cannot be
    // resolved, the path is used as given.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (real) return real.get();
  }
  return path;
}

// Writes the record into a new file beside target and renames it over the
// target; errno of the step that failed, or 0.
int WriteRecordSafely(const std::string& target) {
  // In the same folder, because rename cannot move a file between file systems. mkstemp puts the
  // real name in place of the X characters.
  std::string temp = target + "-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return errno;
  // The new file takes the old one's permissions, or those of a new file.
  struct stat st;
  mode_t mode;
  if (stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // umask can be read only by setting it, so the second call puts the old value back. A mask of
    // 022 gives 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int err = 0;
  // mkstemp creates the file with mode 0600, hence fchmod. fsync comes before the rename so that
  // the data is on the disk before the target's name points to it.
  if (fchmod(fd, mode) != 0 || !WriteFully(fd, Config.bytes, ConfigRecordSize) || fsync(fd) != 0)
    err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) unlink(temp.c_str());
  return err;
}

// ---- The dialog ----

constexpr int kBoxes = 7;
constexpr std::string_view kCheckMark = "\xFB";  // √

struct DialogState {
  int x = 0, y = 0;
  int w = 1, h = 2;  // the window and highlight colours
  String255 folder;
  String255 port;
  uint8_t max_repeated = 0;
  uint8_t min_length = 0;
  // Slot 0 is unused so that a box number is also its index.
  std::array<uint8_t, kBoxes + 1> box{};  // 1..7
};

DialogState D;

// Label n - 1 belongs to D.box[n]; the order must match the one in which ConfigDialog fills and
// reads the boxes.
const char* const kBoxLabels[kBoxes] = {
    "- Automatyczna podpowiedź",
    "- Tabulatory na spacje",
    "- Dźwięk",
    "- Sprawdzane wyrazów podzielonych (xxx-◄┘)",
    "- Zaznaczanie nieznanych słów znakiem: *> (w pliku doc.)",
    "- Poprawianie słów przez użytkownika podczas spr. tekstu",
    "- Omijanie niezidentyfikowanych słów podczas konwersji",
};

String255 Padded(std::string_view text, int width) {
  String255 s(text.substr(0, width));
  s.resize(width);
  return s;
}

void DrawFolder() { WriteAt(D.x + 22, D.y + 1, 15, D.w, Padded(D.folder, 43)); }
void DrawPort() { WriteAt(D.x + 22, D.y + 2, 15, D.w, Padded(D.port, 4)); }
void DrawNumber(int row, uint8_t value) { WriteAt(D.x + 4, row, 15, D.w, Padded(IntToStr(value), 3)); }
void DrawCheck(int n) { WriteAt(D.x + 6, D.y + 6 + n, 15, 0, D.box[n] != 0 ? kCheckMark : " "); }

void ToggleOption(int n) {
  D.box[n] = D.box[n] == 1 ? 0 : 1;
  DrawCheck(n);
}

void DrawDialog() {
  const int x = D.x, y = D.y;
  DrawButton(x + 3, y + 16, 15, 1, 0, 3, 3, 14, 0, 0, Mz(" Akceptuj (*◄┘*)  "));
  DrawButton(x + 18, y + 16, 15, 4, 0, 3, 3, 14, 0, 0, Mz(" Anuluj (*ESC*)  "));
  WriteAt(x + 56, y + 17, 15, 3, " Tab Space ");
  WriteAt(x + 4, y + 1, 15, 3, Mz("Folder słownika :"));
  DrawFolder();
  WriteAt(x + 4, y + 2, 15, 3, Mz("Port drukarki   :"));
  DrawPort();
  DrawNumber(y + 4, D.max_repeated);
  WriteAt(x + 8, y + 4, 15, 3, Mz("- Maksymalna liczba powtarzających się znaków w słowie"));
  DrawNumber(y + 5, D.min_length);
  WriteAt(x + 8, y + 5, 15, 3, Mz("- Minimalna długość sprawdzanego słowa"));
  for (int n = 1; n <= kBoxes; ++n) {
    const int row = y + 6 + n;
    WriteAt(x + 4, row, 15, D.w, " ");
    WriteAt(x + 5, row, 15, 3, "-");
    DrawCheck(n);
    WriteAt(x + 8, row, 15, 3, Mz(kBoxLabels[n - 1]));
  }
  WriteAt(x + 8, y + 14, 15, 3, Mz("  tekstu z wykorzystaniem słownika"));
  HideCursor();
}

// One text field: edited in the highlight colour, then shown again in the
// window colour. Returns the key that ended the edit.
uint8_t EditField(int col, int row, int width, int max_length, String255& text) {
  uint8_t key = 0;
  TextColour(15);
  EditLine(col, row, D.h, width, max_length, 0, "", text, text, key);
  return key;
}

void AfterEdit() {
  HideCursor();
  WaitMouseRelease();
}

uint8_t EditNumber(int row, uint8_t& value) {
  String255 text = IntToStr(value);
  uint8_t key = EditField(D.x + 4, row, 3, 3, text);
  value = ByteFromDecimal(text);
  DrawNumber(row, value);
  AfterEdit();
  return key;
}

void ShowBoxMark(int n, bool shown) {
  WriteAt(D.x + 4, D.y + 6 + n, shown ? 143 : 15, D.h, shown ? kCheckMark : " ");
}

// The check-box list; returns Tab, Enter or Esc.
uint8_t RunBoxes() {
  const int col = D.x + 4;
  // The cursor column in 0-based mouse cells, with the row above box 1.
  const int mx = col - 1, my1 = D.y + 5, my2 = D.y + 12;
  SetAttrArea(col, D.y + 7, col, D.y + 6 + kBoxes, 15, D.h);
  int current = 1;
  ShowBoxMark(current, true);
  auto move_to = [&](int n) {
    if (n == current) return;
    ShowBoxMark(current, false);
    current = n;
    ShowBoxMark(current, true);
  };
  uint8_t end = 0;
  while (end == 0) {
    bool active = true;
    if (KeyPressed()) {
      uint8_t k = ReadKey();
      if (k == 0) {
        // Special keys arrive as 0 and then a scan code; the second read must happen here, or the
        // code would be taken for a key.
        uint8_t scan = ReadKey();
        if (scan == term::kUp) move_to(current == 1 ? kBoxes : current - 1);
        if (scan == term::kDown) move_to(current == kBoxes ? 1 : current + 1);
      } else if (k == ' ') {
        ToggleOption(current);
      } else if (k == 9 || k == 13 || k == 27) {
        end = k;
      }
    } else if (MouseButtonDown(2)) {
      end = 9;
    } else if (MouseButtonDown(1) && MouseIn(mx, my1, mx, my2)) {
      while (MouseButtonDown(1)) {
        // MouseRow is 0-based: mouse row D.y + 6 gives D.y + 7 - (D.y + 6) = box 1. The row above
        // it gives 0 and is clamped to 1.
        if (MouseIn(mx, my1, mx, my2))
          move_to(std::clamp(MouseRow() + 1 - (D.y + 6), 1, kBoxes));
        WaitForInput();
      }
      // Toggled on release, so leaving the column before letting go keeps the box as it was.
      if (MouseIn(mx, my1, mx, my2)) ToggleOption(current);
    } else {
      active = false;
    }
    if (!active) WaitForInput();
  }
  ShowBoxMark(current, false);
  SetAttrArea(col, D.y + 7, col, D.y + 6 + kBoxes, 15, D.w);
  return end;
}

// The field cycle; true when the dialog is accepted.
bool RunDialog() {
  int field = 0;
  for (;;) {
    uint8_t key = 0;
    switch (field) {
      case 0:
        key = EditField(D.x + 22, D.y + 1, 43, 255, D.folder);
        DrawFolder();
        AfterEdit();
        break;
      case 1:
        key = EditField(D.x + 22, D.y + 2, 4, 4, D.port);
        DrawPort();
        AfterEdit();
        break;
      case 2:
        key = EditNumber(D.y + 4, D.max_repeated);
        break;
      case 3:
        key = EditNumber(D.y + 5, D.min_length);
        break;
      default:
        key = RunBoxes();
        break;
    }
    if (key == 27) return false;
    // Tab goes to the buttons from any field; a result other than Enter or Esc starts again at the
    // folder.
    if (key == 9) {
      key = WaitDialogButtons(D.y + 15, D.x + 3, D.x + 15, D.x + 18, D.x + 29);
      if (key == 13) return true;
      if (key == 27) return false;
      field = 0;
    } else {
      // Any other key goes to the next field, and Enter in the boxes gives (4 + 1) % 5 = 0. Enter
      // therefore accepts only on the buttons.
      field = (field + 1) % 5;
    }
  }
}

}  // namespace

std::string DefaultConfigurationPath() { return App.ProgramFolder.str() + "/tekslaw2.cfg"; }

void CopyConfigRecord(int direction) {
  ConfigRecord& r = Config;
  SettingsRecord& s = Settings;
  if (direction == 1) {
    // A foreign or cleared record leaves Settings as they are.
    if (!HasMagic(r)) return;
    s.DictionaryFolder = StringAt(r, kFolderLength, kFolderWidth);
    s.MaxRepeatedChars = r.bytes[kMaxRepeated];
    s.MinWordLength = r.bytes[kMinLength];
    s.TabsToSpaces = r.bytes[kTabs] != 0;
    s.AutoSuggest = r.bytes[kAutoSuggest] != 0;
    s.SoundOn = r.bytes[kSound] == 1 ? 0 : 5;
    s.CheckHyphenatedWords = r.bytes[kHyphenated] != 0;
    s.MarkUnknownWords = r.bytes[kMarkUnknown] != 0;
    s.UserCorrection = r.bytes[kUserCorrection] != 0;
    s.SkipUnidentifiedWords = r.bytes[kSkipUnidentified] != 0;
    s.PrinterPort = StringAt(r, kPortLength, kPortWidth);
    return;
  }
  // Starts from zeros, so no tail of an older, longer string gets into the file.
  r = ConfigRecord{};
  PutString(r, kMagicLength, static_cast<int>(kMagicText.size()), kMagicText);
  PutString(r, kFolderLength, kFolderWidth, s.DictionaryFolder);
  r.bytes[kMaxRepeated] = s.MaxRepeatedChars;
  r.bytes[kMinLength] = s.MinWordLength;
  r.bytes[kTabs] = s.TabsToSpaces;
  r.bytes[kAutoSuggest] = s.AutoSuggest;
  // SoundOn from 0 to 3 is stored as 1 and from 4 up as 0; loading gives back only 0 or 5, so a 3
  // returns as 0.
  r.bytes[kSound] = s.SoundOn <= 3 ? 1 : 0;
  r.bytes[kHyphenated] = s.CheckHyphenatedWords;
  r.bytes[kMarkUnknown] = s.MarkUnknownWords;
  r.bytes[kUserCorrection] = s.UserCorrection;
  r.bytes[kSkipUnidentified] = s.SkipUnidentifiedWords;
  PutString(r, kPortLength, kPortWidth, s.PrinterPort);
}

void LoadConfiguration(std::string_view name) {
  const std::string path = PathOf(name);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int err = fd < 0 ? errno : 0;
  struct stat st;
  // open succeeds on a folder when only reading, so a folder is turned into an error here.
  if (err == 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
  if (err != 0) {
    if (fd >= 0) close(fd);
    if (!name.empty()) ReportIoError(IoResultFromErrno(err, false));
    return;
  }
  // Nothing of a record that is not read whole is applied.
  Config.bytes[kMagicLength] = 0;
  std::fill_n(Config.bytes + kMagic, kMagicText.size(), 0);
  ConfigRecord read_in;
  // A shorter file or a failed read leaves Settings unchanged; bytes after the first 275 are
  // ignored.
  if (ReadFully(fd, read_in.bytes, ConfigRecordSize) == ConfigRecordSize) {
    Config = read_in;
    CopyConfigRecord(1);
  }
  close(fd);
}

void SaveConfiguration(std::string_view name) {
  const std::string path = PathOf(name);
  struct stat st;
  // lstat does not follow links, so a link with a missing target also counts as an existing file.
  const bool ask = name.empty() || lstat(path.c_str(), &st) == 0;
  if (ask && !AskYesNo(30, 8, 15, 2, Mz("Plik istnieje !"), Mz("zapisać konfiguracje ?"),
                       Mz(" Pytanie ")))
    return;
  CopyConfigRecord(0);
  // The link is resolved first because rename would replace the link itself.
  int err = WriteRecordSafely(SaveTarget(path));
  if (err != 0) ReportIoError(IoResultFromErrno(err, true));
}

void ConfigDialog(int x, int y) {
  D = DialogState{};
  D.x = x;
  D.y = y;
  D.w = App.WindowColour;
  D.h = App.HighlightColour;
  D.folder = Settings.DictionaryFolder;
  D.port = Settings.PrinterPort;
  D.max_repeated = Settings.MaxRepeatedChars;
  D.min_length = Settings.MinWordLength;
  // Same order as kBoxLabels. Box 3 turns SoundOn into 0 or 1, since ToggleOption works on those
  // values.
  D.box = {0,
           Settings.AutoSuggest,
           Settings.TabsToSpaces,
           Settings.SoundOn <= 3,
           Settings.CheckHyphenatedWords,
           Settings.MarkUnknownWords,
           Settings.UserCorrection,
           Settings.SkipUnidentifiedWords};

  Beep(Settings.SoundOn + 3);
  GuardedWindow window(x, y, x + 68, y + 17, 15, 3, 3, 2, 1, 1, Mz(" Konfiguracje "), "");
  DrawDialog();

  if (RunDialog()) {
    Settings.DictionaryFolder = D.folder;
    Settings.PrinterPort = D.port;
    Settings.MaxRepeatedChars = D.max_repeated;
    Settings.MinWordLength = D.min_length;
    Settings.AutoSuggest = D.box[1] != 0;
    Settings.TabsToSpaces = D.box[2] != 0;
    Settings.SoundOn = D.box[3] != 0 ? 0 : 5;
    Settings.CheckHyphenatedWords = D.box[4] != 0;
    Settings.MarkUnknownWords = D.box[5] != 0;
    Settings.UserCorrection = D.box[6] != 0;
    Settings.SkipUnidentifiedWords = D.box[7] != 0;
    FullFieldBeep = D.box[3] != 0;
  }

}

void LoadConfigurationAs() {
  ShowHint(Mz("Wybór pliku"));
  // Width 0 becomes the chooser's minimum of 38; the last 0 before the title turns typed names
  // off.
  App.PickedName = ChooseFile(23, 4, 0, 17, 15, 1, 2, 0, Mz(" Ładowanie konfiguracji "), "", "",
                              "cfg", 0);
  // An empty name means that nothing was chosen; passed on, it would load the default file.
  if (!App.PickedName.empty()) LoadConfiguration(App.PickedName);
  ShowHint(Mz("Wybór opcji"));
}

void SaveConfigurationAs() {
  ShowHint(Mz("Wybór pliku"));
  // The 1 before the title lets the user type the name of a new file.
  App.PickedName = ChooseFile(23, 4, 0, 17, 15, 0, 2, 1, Mz(" Zapisywanie konfiguracji "), "", "",
                              "cfg", 0);
  if (!App.PickedName.empty()) SaveConfiguration(App.PickedName);
  ShowHint(Mz("Wybór opcji"));
}
