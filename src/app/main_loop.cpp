/*
 * Runs the program from start-up to exit code, one command per cycle. A cycle gets a pair of
 * numbers, from the command line in external mode and otherwise from the menu bar or a shortcut
 * key, and keeps it in App.MenuNumber and App.ItemNumber, which DispatchCommand then reads.
 * Commands that change what the status panel shows set App.StatusDirty, and the loop redraws the
 * panel before the next cycle. Errors do not end the loop: they are counted or flagged, and
 * RunProgram turns them into the exit code afterwards.
 */
#include "app/main_loop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/configuration.h"
#include "app/file_commands.h"
#include "app/help_pages.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "app/shortcuts.h"
#include "app/startup.h"
#include "processes/encryption.h"
#include "standards/conversion.h"
#include "standards/standard_dialogs.h"
#include "standards/standard_table.h"
#include "ui/codepage.h"
#include "ui/io_result.h"
#include "ui/keyboard.h"
#include "ui/menu_bar.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/polish_font.h"
#include "ui/screen.h"
#include "ui/string_ops.h"

namespace {

// A batch run reached a point where only a terminal could go on.
bool NeedsTerminal = false;

// A source named on the command line that cannot be read is said at once,
// and the process is then not run on it (it would say the same again).
bool ExternalSourceFailed = false;

// Clears the flag first, so a later source is judged afresh. An empty name leaves it clear,
// because DispatchCommand has its own message for a process without a source.
void CheckExternalSource() {
  ExternalSourceFailed = false;
  if (App.SourceFile.empty()) return;
  int fd = open(App.SourceFile.str().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ReportIoError(IoResultFromErrno(errno, false));
    ExternalSourceFailed = true;
    return;
  }
  // Opening a folder for reading succeeds on POSIX systems, so the file type is tested separately
  // and a folder is reported as EISDIR.
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ReportIoError(IoResultFromErrno(EISDIR, false));
    ExternalSourceFailed = true;
  }
  close(fd);
}

// n is the item number of the Linia menu, 1 to 7 as DispatchCommand passes it. It is stored beside
// the byte sequences because CheckMarkPrefix compares it with the item numbers.
void SetLineEnd(int n) {
  LineEndBytes seq = LineEndSequences(n);
  App.LineEndFrom = seq.from;
  App.LineEndTo = seq.to;
  App.LineEnd = static_cast<uint8_t>(n);
  App.StatusDirty = true;
}

void ToggleHelpMode() {
  if (App.HelpMode) {
    MessageBox(30, 7, 15, 2, Mz(" Komunikat "), Mz("Pomoc wyłączona !"), "", "");
    App.HelpMode = false;
  } else {
    MessageBox(30, 7, 15, 2, Mz(" Komunikat "), Mz("Pomoc włączona !"), "", "");
    App.HelpMode = true;
  }
}

// Waits for a command from the menu or a shortcut key.
void ObtainMenuCommand(bool keep_menu) {
  // Static, so the bar can outlive the call and be used again in the next cycle. App.MainMenu
  // points to the same object without owning it.
  static std::unique_ptr<MenuBar> menu;
  if (!keep_menu || !menu) {
    menu = std::make_unique<MenuBar>();
    App.MainMenu = menu.get();
    BuildMainMenu(*menu);
    ApplySourceFormatToMenu(App.SourceFormat, *menu);
    ShowMenu(*menu);
    App.MainMenuBuilt = true;
  }
  App.ShortcutTaken = false;
  WaitKeyRelease();
  while (true) {
    App.LastKey = 0;
    App.LastScanCode = 0;
    if (KeyPressed()) {
      if (DecodeShortcut()) {
        App.ShortcutTaken = true;
        break;
      }
      App.LastKey = ReadKey();
      // An extended key arrives as two reads: a 0 first, then its scan code.
      if (App.LastKey == 0) App.LastScanCode = ReadKey();
    }
    // Enter completes a choice only with a drop-down open or on title 9, which has none. Elsewhere
    // it goes to HandleMenuInput like other keys.
    if (App.LastKey == 13 && (menu->DropDownOpen || CurrentMenu(*menu) == 9)) break;
    if (HandleMenuInput(App.LastKey, App.LastScanCode, *menu)) break;
    // Sleeps only when this pass read nothing and nothing is waiting, so typed-ahead keys are
    // handled without a pause.
    if (App.LastKey == 0 && App.LastScanCode == 0 && !KeyPressed()) WaitForInput();
  }
  if (!App.ShortcutTaken) {
    // A shortcut has already filled in both numbers, so they are taken from the bar only when no
    // shortcut was used.
    App.MenuNumber = static_cast<uint8_t>(CurrentMenu(*menu));
    // The exit title has no items; its command is (9, 1) like Alt+X.
    App.ItemNumber = static_cast<uint8_t>(App.MenuNumber == 9 ? 1 : MenuChoice(1, *menu));
    App.ItemRow = static_cast<uint8_t>(MenuChoice(0, *menu));
  } else if (App.MenuNumber == 1 && App.ItemNumber == 3) {
    SelectMenuItem(1, 7, *menu);
  }
  // Only command (1, 3) keeps the bar, since its dispatch updates the bar's items. For other
  // commands the pointer is cleared along with the object, which keeps App.MainMenu from dangling.
  if (!(App.MenuNumber == 1 && App.ItemNumber == 3)) {
    CloseDropDown(*menu);
    FreeMenuBar(*menu);
    menu.reset();
    App.MainMenu = nullptr;
    App.MainMenuBuilt = false;
  }
  FlushKeyboard();
}

}  // namespace

void DispatchCommand() {
  const int m = App.MenuNumber;
  const int i = App.ItemNumber;
  // In help mode a command is explained by RunMainLoop instead of carried out. Only (8, 4) gets
  // through, as it is the way to switch the mode off.
  if (App.HelpMode && !(m == 8 && i == 4)) return;
  switch (m) {
    case 1:
      if (i == 1) {
        ChooseSourceFile();
        if (App.ExternalMode) CheckExternalSource();
      } else if (i == 2) {
        ChooseTargetFile();
      } else if (i == 4) {
        BuildFileList();
      } else if ((i == 5 || i == 6) && App.FileListMode) {
        StepFileList(i == 5 ? 'N' : 'P');
      } else if (i == 7) {
        DeleteFileCommand();
      } else if (i == 8) {
        RenameFileCommand();
      } else if (i == 3) {
        if (ChooseFormat("", 9, 28) != 0) App.StatusDirty = true;
        ShowHint(Mz("Wybór opcji"));
        if (App.MainMenu != nullptr) ApplySourceFormatToMenu(App.SourceFormat, *App.MainMenu);
      } else if (i == 13) {
        App.KeepTargetName = !App.KeepTargetName;
      }
      break;
    case 2:
      // The failure was reported when the source was chosen, so the process is skipped without a
      // second message.
      if (App.ExternalMode && ExternalSourceFailed) {
        break;
      } else if (i >= 1 && i <= 9 && App.SourceFile.empty()) {
        MessageBox(25, 7, 15, 4, Mz(" Komunikat "), Mz("Wybierz plik źródłowy !"), "", "");
        // Counted so that a run with arguments ends with exit code 1.
        if (App.ExternalMode) ++ExternalRunErrors;
      } else if (i == 2 && Dialogs.batch) {
        // Browsing a text is of no use without a screen.
        std::fputs("tekslaw: przeglądanie tekstu wymaga terminala\n", stderr);
        NeedsTerminal = true;
      } else if (i == 3) {
        ConvertText(false, App.SourceFormat);
      } else if (i == 7) {
        EncryptText();
      }
      break;
    case 4:
      if (i >= 1 && i <= 12) {
        LoadBuiltinStandard(static_cast<uint8_t>(i), SourceSlot());
      } else if (i == 13) {
        // Without a chosen user standard the source stays as it was.
        if (!ChooseUserStandard(SourceSlot(), 10, 5, 30, 8)) break;
      } else {
        break;
      }
      // Reached only after a standard was loaded. Item 12 sets the flag and the others clear it,
      // so it cannot linger from an earlier choice.
      App.SourceWithoutDiacritics = i == 12;
      App.SourceStandard = static_cast<uint8_t>(i);
      App.StatusDirty = true;
      break;
    case 5:
      if (i >= 1 && i <= 7) SetLineEnd(i);
      break;
    case 7:
      if (i == 1) ConfigDialog(5, 4);
      else if (i == 2) LoadConfiguration("");
      else if (i == 3) SaveConfiguration("");
      else if (i == 4) LoadConfigurationAs();
      else if (i == 5) SaveConfigurationAs();
      break;
    case 8:
      if (i == 4) ToggleHelpMode();
      break;
    default:
      break;
  }
}

void RunMainLoop() {
  bool keep_menu = false;
  do {
    if (App.ExternalMode) {
      NextExternalCommand();
      if (!App.ExternalMode) {
        DrawTitleRow(false);
        // External mode has just ended, so this cycle has no command. The pair (1, 0) matches no
        // branch in DispatchCommand, and the next cycle opens the menu.
        App.MenuNumber = 1;
        App.ItemNumber = 0;
        if (Dialogs.batch) {
          // Interactive mode after the process needs a terminal.
          std::fputs("tekslaw: tryb interaktywny (opcja PN) wymaga terminala\n", stderr);
          NeedsTerminal = true;
          // A batch run cannot open the menu, so it takes the exit command (9, 1) instead and
          // RunProgram returns 2.
          App.MenuNumber = 9;
          App.ItemNumber = 1;
        }
      }
    } else {
      ObtainMenuCommand(keep_menu);
    }
    if (Settings.SoundOn == 0) Beep(3);
    if (App.HelpMode) ShowHelpPage(10, 5, 60, 15, App.MenuNumber, App.ItemNumber);
    DispatchCommand();
    // The test of MainMenuBuilt matters because (1, 3) can also come from external mode, where
    // there may be no bar to keep.
    keep_menu = App.MenuNumber == 1 && App.ItemNumber == 3 && App.MainMenuBuilt;
    if (App.StatusDirty) {
      if (App.MainMenuBuilt) CloseDropDown(*App.MainMenu);
      App.SourceName = AsciiUpperCase(App.SourceName);
      App.TargetName = AsciiUpperCase(App.TargetName);
      ShowCurrentStatus(0);
      App.StatusDirty = false;
      if (App.MainMenuBuilt) OpenDropDown(*App.MainMenu);
    }
  } while (App.HelpMode || App.MenuNumber != 9);
}

int RunProgram(const std::string& program_path, const std::vector<std::string>& arguments) {
  // The counters and flags are globals, so they are cleared here to keep an earlier call from
  // affecting this exit code.
  NeedsTerminal = false;
  ExternalSourceFailed = false;
  IoErrorsReported = 0;
  ExternalRunErrors = 0;
  StartToolkit();
  CommandArguments = arguments;
  // Must precede LoadConfiguration, as it puts the start values in place that a configuration then
  // changes.
  SetDefaults(program_path, !arguments.empty());
  LoadConfiguration("");
  HideCursor();
  ClearScreen();
  DrawScreenFrame();
  DrawMainScreen();
  MousePresent = DetectMouse();
  ShowMouse();
  RunMainLoop();

  if (chdir(App.StartFolder.str().c_str()) != 0) {
    // The start folder may be gone; the program ends all the same.
  }
  RestoreBreakHandler();
  HideMouse();
  LoadPolishFont(0, 0);
  WaitKeyRelease();
  ClearScreen();
  ShowCursor();
  PresentScreen();
  // The missing terminal is tested first, so a run that also had I/O errors returns 2, not 1.
  // Without arguments, errors already shown on screen leave the code at 0.
  if (NeedsTerminal) return 2;
  if (!arguments.empty() && (IoErrorsReported > 0 || ExternalRunErrors > 0)) return 1;
  return 0;
}
