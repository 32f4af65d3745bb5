/*
 * Lets the user browse folders in a text-mode window and returns the picked file, or an empty
 * string. Run draws the window and opens the start folder, then loops: NextCommand turns keys and
 * clicks into a Command, and Run carries it out. The list methods share the entries, top_ and
 * current_, while drawn_top_ and bar_row_ record what is on the screen, so that a small move
 * repaints only the bar. When several files may be marked, their names go into a list file and the
 * result is the folder. Browsing changes the working folder of the whole process.
 */
#include "app/file_chooser.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/folder_listing.h"
#include "terminal/key_legend.h"
#include "ui/codepage.h"
#include "ui/io_result.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/text_output.h"
#include "ui/window_stack.h"

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr std::size_t kFileListRecord = 256;
constexpr const char* kFileListName = "filelist.$$$";

// Changes only A to Z, so the bytes of multi-byte UTF-8 letters pass through unchanged.
std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Mazovia text cut or padded with blanks to n columns.
std::string Fit(std::string s, std::size_t n) {
  // One byte is one column here, so UTF-8 text has to be converted first; cutting it by bytes
  // could split a letter.
  s.resize(n, ' ');
  return s;
}

int RoundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

// Writes the file list: one record per name, a length byte and the name.
// Returns 0 or the errno of the failure.
int WriteFileList(const std::string& path, const std::vector<std::string>& names) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int err = 0;
  for (const std::string& name : names) {
    // Zeroed for each name, so the bytes after it are 0 and a record has the full 256 bytes.
    char record[kFileListRecord] = {};
    std::size_t len = std::min(name.size(), kFileListRecord - 1);
    record[0] = static_cast<char>(len);
    std::memcpy(record + 1, name.data(), len);
    std::size_t done = 0;
    while (done < sizeof record) {
      ssize_t n = write(fd, record + done, sizeof record - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        err = n < 0 ? errno : EIO;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (err != 0) break;
  }
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

// The place chooser: the letters of the places in one row; the index of the
// chosen place, or -1.
int PickPlace(int cx, int cy, int fg, int bg, int bar_colour,
              const std::vector<std::pair<char, std::string>>& places) {
  const int n = static_cast<int>(places.size());
  if (n == 0) return -1;
  // Two columns for each place, a letter and a colon, and two for the frame.
  int width = 2 * n + 2;
  int shift = 0;
  if (width < 32) {
    // Three places need 8 columns; in the least width of 32 the shift is 16 - 4 = 12, which
    // centres them.
    shift = 16 - width / 2;
    width = 32;
  }
  // Kept on the screen with its shadow.
  int x1 = std::clamp(cx - width / 2, 1, 80 - width - 1);
  // The window is six rows high, so a top row of at most 19 keeps its bottom at 24 or above.
  int y1 = std::clamp(cy - 3, 1, 19);
  int y2 = y1 + 5;

  GuardedWindow window(x1, y1, x1 + width - 1, y2, 15, 3, 3, 1, 0, 1, Mz(" Wybierz napęd "), "");
  DrawButton(x1 + 1, y2 - 1, 15, 1, 0, 3, 3, 14, 0, 0, Mz(" Akceptuj (*◄┘*)  "));
  DrawButton(x1 + 16, y2 - 1, 15, 4, 0, 3, 3, 14, 0, 0, Mz(" Anuluj (*Esc*)  "));
  auto column = [&](int k) { return x1 + shift + 2 * k + 1; };  // k from 0
  for (int k = 0; k < n; ++k) {
    WriteAt(column(k), y2 - 3, fg, bg, std::string{places[static_cast<std::size_t>(k)].first, ':'});
    WriteAt(column(k), y2 - 2, 15, 3, "`");
  }
  int mark = 0;
  auto show_mark = [&](int k, bool on) {
    SetAttrArea(column(k), y2 - 3, column(k) + 1, y2 - 3, fg, on ? bar_colour : bg);
  };
  show_mark(mark, true);
  auto move_mark = [&](int k) {
    show_mark(mark, false);
    mark = k;
    show_mark(mark, true);
  };

  for (;;) {
    if (KeyPressed()) {
      uint8_t key = ReadKey();
      if (key == 0) {
        uint8_t scan = ReadKey();
        // Adding n before the remainder keeps it from going negative: from mark 0 of 3, (0 + 3 -
        // 1) % 3 = 2.
        if (scan == term::kLeft) move_mark((mark + n - 1) % n);
        else if (scan == term::kRight) move_mark((mark + 1) % n);
      } else if (key == kEnter) {
        return mark;
      } else if (key == kEsc) {
        return -1;
      }
      continue;
    }
    if (MouseButtonDown(1)) {
      // Mouse cells count from 0 and screen rows from 1, so the buttons drawn in row y2 - 1 are
      // tested in y2 - 2.
      if (ClickedIn(x1 + 1, y2 - 2, x1 + 13, y2 - 2, 1, true, true)) return mark;
      if (ClickedIn(x1 + 16, y2 - 2, x1 + 27, y2 - 2, 1, true, true)) return -1;
      if (MouseIn(column(0) - 1, y2 - 4, column(n - 1), y2 - 4)) {
        int k = (LastMouseCol - (column(0) - 1)) / 2;
        WaitMouseRelease();
        if (k == mark) return mark;
        move_mark(k);
      } else {
        WaitMouseRelease();
      }
      continue;
    }
    WaitForInput();
  }
}

// What a key or a click asks the file chooser to do.
enum Command : int {
  kNone = 0,
  // Commands without a letter start above the byte range, clear of the letter values below.
  kUp = 256,
  kDown,
  kPageUp,
  kPageDown,
  kFirst,
  kLast,
  kInsert,
  kChoose,   // Enter on the list
  kButtons,  // Tab: walk over the buttons
  kDrive = 'D',
  kNewName = 'N',
  kAccept = 'A',
  kCancel = 'J',
};

// One run of the chooser. Entries count from 1, and top_ <= current_ <= top_ + Rows() - 1 has to
// hold whenever the list is drawn, as DrawBar works out its row from the difference.
class FileChooser {
 public:
  // Widths below 38 and heights below 11 are raised, so a caller may pass 0 for the smallest
  // window.
  FileChooser(int x, int y, int width, int height, int text_fg, int list_bg, int bar_colour,
              bool allow_new, std::string_view extensions, bool multiple)
      : x_(x), y_(y), w_(std::max(width, 38)), h_(std::max(height, 11)), fg_(text_fg),
        bg_(list_bg), bar_(bar_colour), allow_new_(allow_new), multiple_(multiple),
        extensions_(extensions) {}

  String255 Run(std::string_view title, std::string_view start_folder, std::string_view list_folder);

 private:
  int Rows() const { return h_ - 3; }
  // Slot 0 is not shown, so a list of one element is empty and gives 0.
  int LastEntry() const { return static_cast<int>(entries_.size()) - 1; }
  // The size column ends at x_ + 30 and the scroll bar stands at x_ + w_ - 18, so 49 is the first
  // width with room for both: 49 - 18 = 31.
  bool SizeColumn() const { return w_ > 48; }
  int ButtonColumn() const { return x_ + w_ - 15; }

  void DrawLayout();
  void DrawButtons();
  void OpenFolder(const std::string& target, const std::string& fallback);
  int TryFolder(const std::string& path);
  void DrawRow(int view_row, int index);
  void DrawPage();
  void DrawBar();
  void Refresh();
  void DrawPath();
  bool Highlighted(const std::string& extension) const;

  Command NextCommand();
  Command MouseCommand();
  Command KeyCommand(uint8_t key);
  Command WalkButtons();
  void MoveBy(int delta);
  void Page(int direction);
  void Choose(bool& done, String255& result);
  void ToggleMark();
  void ChoosePlace();
  void EditNewName();
  bool Accept(String255& result);

  const int x_, y_, w_, h_, fg_, bg_, bar_;
  const bool allow_new_, multiple_;
  const std::string extensions_;
  std::string list_folder_;

  std::string folder_;
  std::vector<FolderEntry> entries_;
  std::string chosen_;
  int top_ = 1;      // the entry at the top of the view
  int current_ = 1;  // the entry under the bar
  int drawn_top_ = -1;
  int bar_row_ = 0;  // the view row that shows the bar, 0 for none
  int thumb_ = 255;
};

void FileChooser::DrawLayout() {
  DrawSeparator(x_, y_ + 2, w_ - 3, 15, 7, 2, 0);
  WriteCentred(x_ + 2, x_ + w_ - 2, y_ + 2, 15, 7, Mz(" Pliki "));
  FillArea(x_ + 2, y_ + 1, x_ + w_ - 2, y_ + 1, fg_, bg_, ' ');
  FillArea(x_ + 2, y_ + 3, x_ + 12, y_ + h_ - 1, fg_, bg_, ' ');
  FillArea(x_ + 14, y_ + 3, x_ + 18, y_ + h_ - 1, fg_, bg_, ' ');
  if (SizeColumn()) FillArea(x_ + 20, y_ + 3, x_ + 30, y_ + h_ - 1, fg_, bg_, ' ');
  DrawButtons();
}

void FileChooser::DrawButtons() {
  const int col = ButtonColumn();
  DrawButton(col, y_ + 3, 15, 2, 0, 7, 7, 14, 0, 0, Mz(" (*D*)ysk        "));
  if (allow_new_) DrawButton(col, y_ + 5, 15, 1, 0, 7, 7, 14, 0, 0, Mz(" (*N*)azwa       "));
  DrawButton(col, y_ + h_ - 4, 15, 4, 0, 7, 7, 14, 0, 0, Mz(" (*A*)kceptuj    "));
  DrawButton(col, y_ + h_ - 2, 15, 4, 0, 7, 7, 14, 0, 0, Mz(" Anulu(*j*)      "));
}

// Enters and lists a folder; 0 or the errno of the failure.
int FileChooser::TryFolder(const std::string& path) {
  // The working folder changes before the listing is read, so after a failed listing OpenFolder
  // has to enter a folder again.
  if (chdir(path.c_str()) != 0) return errno;
  std::vector<FolderEntry> entries;
  if (int err = ReadFolderListing(path, entries); err != 0) return err;
  // folder_ and entries_ change together and only on success; a failure leaves both as they were.
  folder_ = path;
  entries_ = std::move(entries);
  return 0;
}

// Shows the target folder. When it cannot be entered or listed, the error is
// shown and the fallback folder (or the nearest folder above it that can be
// listed) is shown again instead.
void FileChooser::OpenFolder(const std::string& target, const std::string& fallback) {
  if (int err = TryFolder(target); err != 0) {
    ReportIoError(IoResultFromErrno(err, false));
    std::string back = fallback;
    while (TryFolder(back) != 0) {
      // One blank element stands for an empty list and ends the climb at the root.
      if (back == "/") {
        folder_.assign(1, '/');  // not = "/": a false -Wrestrict in GCC 12
        entries_.assign(1, FolderEntry{});
        break;
      }
      back = ParentFolder(back);
    }
  }
  chosen_.clear();
  top_ = current_ = 1;
  thumb_ = 255;
  DrawPage();
  DrawPath();
}

bool FileChooser::Highlighted(const std::string& extension) const {
  // Looks for the lower-cased extension as a part of the caller's text, so that text has to be in
  // lower case; with "cfg", a file ending in CFG matches.
  return !extension.empty() && extensions_.find(AsciiLower(extension)) != std::string::npos;
}

void FileChooser::DrawRow(int view_row, int index) {
  const int row = y_ + 2 + view_row;
  FillArea(x_ + 2, row, x_ + 12, row, fg_, bg_, ' ');
  FillArea(x_ + 14, row, x_ + 18, row, fg_, bg_, ' ');
  if (SizeColumn()) FillArea(x_ + 20, row, x_ + 30, row, fg_, bg_, ' ');
  if (index < 1 || index > LastEntry()) return;

  const FolderEntry& e = entries_[static_cast<std::size_t>(index)];
  std::string base, extension;
  if (e.IsFolder()) {
    SplitEntryName(e.name, base, extension);
    const bool up = e.name == "..";
    WriteAt(x_ + 3, row, fg_, bg_, Mz(up ? "▲ " : "▼ ") + Fit(Utf8ToMazovia(base), 8));
    WriteAt(x_ + 15, row, fg_, bg_, Fit(Utf8ToMazovia(extension), 3));
    if (SizeColumn()) WriteAt(x_ + 22, row, fg_, bg_, up ? "<..>" : "<FOLDER>");
    return;
  }
  // Files are shown in lower case; the name chosen stays the real one.
  SplitEntryName(AsciiLower(e.name), base, extension);
  WriteAt(x_ + 3, row, fg_, bg_, Fit(Utf8ToMazovia(base), 10));
  // Drawn after the name, because the mark takes the last of its ten columns, x_ + 12.
  WriteAt(x_ + 12, row, fg_, bg_, e.selected ? Mz("◄") : String255(" "));
  const int info_fg = Highlighted(extension) ? 14 : fg_;
  WriteAt(x_ + 15, row, info_fg, bg_, Fit(Utf8ToMazovia(extension), 3));
  if (SizeColumn()) {
    std::string size = SizeText(e.size);
    if (size.size() < 8) size.insert(0, 8 - size.size(), ' ');
    WriteAt(x_ + 22, row, info_fg, bg_, size.substr(0, 9));
  }
}

void FileChooser::DrawPage() {
  for (int r = 1; r <= Rows(); ++r) DrawRow(r, top_ + r - 1);
  drawn_top_ = top_;
  // The rows were just drawn in plain colours, so DrawBar has no old bar to remove.
  bar_row_ = 0;
  DrawBar();
}

void FileChooser::DrawBar() {
  if (bar_row_ != 0) SetAttrArea(x_ + 2, y_ + 2 + bar_row_, x_ + 12, y_ + 2 + bar_row_, fg_, bg_);
  bar_row_ = 0;
  if (LastEntry() >= 1) {
    bar_row_ = current_ - top_ + 1;
    SetAttrArea(x_ + 2, y_ + 2 + bar_row_, x_ + 12, y_ + 2 + bar_row_, fg_, bar_);
  }
  thumb_ = VerticalScrollBar(x_ + w_ - 18, y_ + 3, h_ - 4, thumb_, 0, std::max(LastEntry() - 1, 0),
                             current_);
}

void FileChooser::Refresh() {
  if (top_ != drawn_top_) DrawPage();
  else DrawBar();
}

void FileChooser::DrawPath() {
  FillArea(x_ + 2, y_ + 1, x_ + w_ - 2, y_ + 1, fg_, bg_, ' ');
  std::string shown = Utf8ToMazovia(JoinPath(folder_, chosen_));
  // With w_ 38 there is room for 34 columns, so a path of 50 shows three dots and its last 31.
  const std::size_t room = static_cast<std::size_t>(w_ - 4);
  // A long path shows its end, where the chosen name is.
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  WriteAt(x_ + 2, y_ + 1, fg_, bg_, shown);
}

Command FileChooser::KeyCommand(uint8_t key) {
  if (key == 0) {
    switch (ReadKey()) {
      case term::kUp: return kUp;
      case term::kDown: return kDown;
      case term::kPgUp: return kPageUp;
      case term::kPgDn: return kPageDown;
      case term::kHome: return kFirst;
      case term::kEnd: return kLast;
      case term::kIns: return kInsert;
      default: return kNone;
    }
  }
  if (key == kEnter) return kChoose;
  if (key == kEsc) return kCancel;
  if (key == kTab) return kButtons;
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  switch (key) {
    case 'A': return kAccept;
    case 'J': return kCancel;
    case 'D': return kDrive;
    case 'N': return allow_new_ ? kNewName : kNone;
    default: return kNone;
  }
}

// A held mouse button: what it asks for. Always waits for the next input
// (or the release), so a held button never spins the loop.
Command FileChooser::MouseCommand() {
  const int col = ButtonColumn();
  const struct {
    int row;
    Command command;
  } buttons[] = {{y_ + 3, kDrive},
                 {allow_new_ ? y_ + 5 : -1, kNewName},
                 {y_ + h_ - 4, kAccept},
                 {y_ + h_ - 2, kCancel}};
  for (const auto& b : buttons) {
    // Row -1 marks a button that is not shown. The other rows are lowered by 1 for the 0-based
    // mouse cells.
    if (b.row > 0 && ClickedIn(col, b.row - 1, col + 11, b.row - 1, 1, true, true)) {
      DrawButtons();
      return b.command;
    }
  }

  // The list rows, 0-based.
  const bool left = MouseButtonDown(1);
  if (MouseIn(x_ + 1, y_ + 2, x_ + 11, y_ + h_ - 2) && LastEntry() >= 1) {
    // The first list row is y_ + 3 on the screen and y_ + 2 for the mouse: y_ + 2 - (y_ + 1) = 1.
    const int view_row = LastMouseRow - (y_ + 1);
    const int index = std::min(top_ + view_row - 1, LastEntry());
    WaitMouseRelease();
    // A left click on the bar acts as Enter, elsewhere it only moves the bar; the other button
    // moves the bar and asks for a mark.
    if (left && index == current_) return kChoose;
    current_ = index;
    Refresh();
    return left ? kNone : kInsert;
  }

  // The scroll bar: its arrows step while held, the track pages.
  const int bar_col = x_ + w_ - 19;
  if (left && MouseIn(bar_col, y_ + 2, bar_col + 1, y_ + h_ - 2)) {
    const int row = LastMouseRow + 1;
    if (row == y_ + 3 || row == y_ + h_ - 1) {
      WaitForInput();
      return row == y_ + 3 ? kUp : kDown;
    }
    const int thumb_row = y_ + 4 + thumb_;
    WaitMouseRelease();
    if (row < thumb_row) return kPageUp;
    if (row > thumb_row) return kPageDown;
    return kNone;
  }
  WaitMouseRelease();
  return kNone;
}

Command FileChooser::NextCommand() {
  for (;;) {
    if (KeyPressed()) {
      if (Command c = KeyCommand(ReadKey()); c != kNone) return c;
      continue;
    }
    if (MouseButtonDown(1) || MouseButtonDown(2)) {
      if (Command c = MouseCommand(); c != kNone) return c;
      continue;
    }
    WaitForInput();
  }
}

// Tab: a blinking Enter mark walks over the buttons; Enter there presses the
// button, Tab after the last returns to the list.
Command FileChooser::WalkButtons() {
  const struct {
    int row, bg;
    Command command;
  } stops[] = {{y_ + 3, 2, kDrive},
               {allow_new_ ? y_ + 5 : -1, 1, kNewName},
               {y_ + h_ - 4, 4, kAccept},
               {y_ + h_ - 2, 4, kCancel}};
  for (const auto& s : stops) {
    if (s.row < 0) continue;
    uint8_t key = BlinkPrompt(x_ + w_ - 4, s.row, 15, s.bg, Mz("◄┘"));
    if (key == kEnter) return s.command;
    if (key == kEsc) return kCancel;
  }
  return kNone;
}

void FileChooser::MoveBy(int delta) {
  // An empty list keeps current_ at 1, and the upper bound is never below the lower one, as clamp
  // requires.
  const int target = std::clamp(current_ + delta, 1, std::max(LastEntry(), 1));
  current_ = target;
  if (current_ < top_) top_ = current_;
  // Scrolls just far enough: with 14 rows and top_ 1, moving from entry 14 to 15 makes top_ 2.
  if (current_ > top_ + Rows() - 1) top_ = current_ - Rows() + 1;
  Refresh();
}

void FileChooser::Page(int direction) {
  const int last = std::max(LastEntry(), 1);
  // Keeps the last page full: 30 entries in 14 rows give 17, so from top_ 1 paging goes to 15 and
  // then 17.
  const int max_top = std::max(1, last - Rows() + 1);
  top_ = std::clamp(top_ + direction * Rows(), 1, max_top);
  // The bar moves a whole page too and is then held inside the new view: entry 17 of 30 plus 14
  // becomes 30.
  current_ = std::clamp(current_ + direction * Rows(), top_, std::min(last, top_ + Rows() - 1));
  Refresh();
}

void FileChooser::Choose(bool& done, String255& result) {
  if (LastEntry() < 1) return;
  const FolderEntry& e = entries_[static_cast<std::size_t>(current_)];
  if (e.IsFolder()) {
    const std::string from = folder_;
    // OpenFolder replaces entries_, so e must not be used after this call.
    OpenFolder(e.name == ".." ? ParentFolder(folder_) : JoinPath(folder_, e.name), from);
    return;
  }
  // In single-file mode the first Enter puts the name in the path line and a second one on it
  // accepts. With several files, Enter accepts the marked ones, not the entry under the bar.
  if (multiple_ || e.name == chosen_) {
    done = Accept(result);
    return;
  }
  chosen_ = e.name;
  DrawPath();
}

void FileChooser::ToggleMark() {
  if (!multiple_ || LastEntry() < 1) return;
  FolderEntry& e = entries_[static_cast<std::size_t>(current_)];
  if (e.IsFolder()) return;
  e.selected = !e.selected;
  DrawRow(current_ - top_ + 1, current_);
  bar_row_ = 0;  // the row was redrawn without the bar
  MoveBy(1);
}

void FileChooser::ChoosePlace() {
  const auto places = Places();
  // The centre of the chooser: x_ 23 and w_ 38 give 42, y_ 4 and h_ 17 give 12.5, rounded to 13.
  int k = PickPlace(RoundHalfAway(x_ + w_ / 2.0), RoundHalfAway(y_ + h_ / 2.0), fg_, bg_, bar_, places);
  if (k >= 0) OpenFolder(places[static_cast<std::size_t>(k)].second, folder_);
}

void FileChooser::EditNewName() {
  TextColour(fg_);
  TextBackground(bg_);
  String255 typed;
  uint8_t key = 0;
  const String255 label = Mz("Nazwa pliku ► ");
  // label has one byte for each column after conversion: 38 - 3 - 14 leaves 21 columns for typing.
  const int field = w_ - 3 - static_cast<int>(label.size());
  EditLine(x_ + 2, y_ + 1, bar_, field, 255, 0, label, "", typed, key);
  HideCursor();
  WaitMouseRelease();
  // Esc also drops a name chosen before. The typed text is in Mazovia and file names are in UTF-8.
  chosen_ = key == kEsc ? std::string() : MazoviaToUtf8(typed);
  DrawPath();
}

// Ends the dialog with its result; false when the result cannot be given
// (said so) and the dialog goes on.
bool FileChooser::Accept(String255& result) {
  result.clear();
  std::string full;
  std::vector<std::string> marked;
  if (!multiple_) {
    // Accepting with nothing chosen ends the dialog with an empty result, just as cancelling does.
    if (chosen_.empty()) return true;
    full = JoinPath(folder_, chosen_);
  } else {
    for (const FolderEntry& e : entries_)
      if (e.selected) marked.push_back(e.name);
    if (marked.empty()) return true;
    full = JoinPath(folder_, "");
  }
  // Checked before the list file is written, so a refused path leaves no list behind.
  if (full.size() > String255::kCapacity) {
    ReportIoError(IoResultFromErrno(ENAMETOOLONG, false));
    return false;
  }
  if (multiple_) {
    const std::string list_folder = list_folder_.empty() ? folder_ : list_folder_;
    if (int err = WriteFileList(JoinPath(list_folder, kFileListName), marked); err != 0) {
      // result is still empty, so after the message a failed list closes the dialog as if
      // cancelled.
      ReportIoError(IoResultFromErrno(err, true));
      return true;
    }
  }
  result = full;
  return true;
}

String255 FileChooser::Run(std::string_view title, std::string_view start_folder,
                           std::string_view list_folder) {
  std::string bottom = Utf8ToMazovia("◄┘ Esc ↕ PgUp PgDn Home End TAB");
  if (multiple_) bottom += " Ins";
  GuardedWindow window(x_, y_, x_ + w_, y_ + h_, 15, 7, 7, 2, 0, 1, title, bottom);
  DrawLayout();

  // Read before OpenFolder changes the working folder; relative start and list folders are meant
  // from here, and it is the fallback for a start folder that fails.
  const std::string here = CurrentFolder();
  if (!list_folder.empty()) list_folder_ = NormaliseFolder(list_folder, here);
  OpenFolder(start_folder.empty() ? here : NormaliseFolder(start_folder, here), here);
  HideCursor();

  String255 result;
  for (;;) {
    Command c = NextCommand();
    if (c == kButtons) {
      c = WalkButtons();
      if (c == kNone) continue;
    }
    bool done = false;
    switch (c) {
      case kUp: MoveBy(-1); break;
      case kDown: MoveBy(1); break;
      case kPageUp: Page(-1); break;
      case kPageDown: Page(1); break;
      case kFirst:
        top_ = current_ = 1;
        Refresh();
        break;
      case kLast:
        current_ = std::max(LastEntry(), 1);
        top_ = std::max(1, current_ - Rows() + 1);
        Refresh();
        break;
      case kInsert: ToggleMark(); break;
      case kChoose: Choose(done, result); break;
      case kDrive: ChoosePlace(); break;
      case kNewName: EditNewName(); break;
      case kAccept: done = Accept(result); break;
      case kCancel: return String255();
      default: break;
    }
    if (done) return result;
  }
}

}  // namespace

String255 ChooseFile(int x, int y, int width, int height, int text_fg, int list_bg, int bar_colour,
                     int allow_new, std::string_view title, std::string_view start_folder,
                     std::string_view list_folder, std::string_view extensions, int multiple) {
  // Batch runs get the cancelled result at once, without a window or waiting for a key.
  if (Dialogs.batch) return String255();
  FileChooser chooser(x, y, width, height, text_fg, list_bg, bar_colour, allow_new != 0, extensions,
                      multiple != 0);
  return chooser.Run(title, start_folder, list_folder);
}

// Returns the letter and colon of the place, not its folder; empty in batch mode, on cancel or
// with no places.
String255 ChooseDrive(int cx, int cy, int text_fg, int bg, int bar_colour) {
  if (Dialogs.batch) return String255();
  const auto places = Places();
  int k = PickPlace(cx, cy, text_fg, bg, bar_colour, places);
  if (k < 0) return String255();
  return String255(std::string{places[static_cast<std::size_t>(k)].first, ':'});
}
