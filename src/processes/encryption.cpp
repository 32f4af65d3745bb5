#include "processes/encryption.h"

#include <array>
#include <cstdint>
#include <span>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/main_screen.h"
#include "standards/process_frame.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/string_ops.h"
#include "ui/text_output.h"
#include "ui/window_stack.h"

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

// The password dialog's buttons under the mouse: Enter, Esc, or 0 elsewhere
// (then the button is waited for to be let go).
uint8_t ClickedButton(int x, int y) {
  if (ClickedIn(x + 3, y + 4, x + 15, y + 4, 1, true, true)) return kEnter;
  if (ClickedIn(x + 18, y + 4, x + 29, y + 4, 1, true, true)) return kEsc;
  WaitMouseRelease();
  return 0;
}

// The hidden field, entered from `initial`; Enter on an empty field goes on
// editing. Returns Enter, Esc, or 0 when the field was left with Tab or a
// click beside the buttons.
uint8_t EditPasswordField(int x, int y, const String255& initial, String255& result) {
  uint8_t key = 0;
  TextColour(15);
  EditLine(x + 5, y + 3, App.HighlightColour, 30, 255, 1, "*?*", initial, result, key);
  while (key == kEnter && result.empty() && !MouseButtonDown(1))
    EditLine(x + 5, y + 3, App.HighlightColour, 30, 255, 1, "*?*", "", result, key);
  HideCursor();
  if (MouseButtonDown(1)) key = ClickedButton(x, y);
  else if (key == kTab) {
    WaitMouseRelease();
    key = 0;
  }
  const int stars = static_cast<int>(result.size() < 30 ? result.size() : 30);
  WriteAt(x + 5, y + 3, 15, App.WindowColour, RepeatChar(stars, '*') + Blanks(30 - stars));
  return key;
}

void DrawPasswordButtons(int x, int y) {
  DrawButton(x + 3, y + 5, 15, 1, 0, 7, 0, 14, 0, 0, Mz(" Akceptuj (*◄┘*)  "));
  DrawButton(x + 18, y + 5, 15, 4, 0, 7, 0, 14, 0, 0, Mz(" Anuluj (*Esc*)  "));
}

// Bytes enciphered in one step.
constexpr std::size_t kStep = 4096;

void EncipherFile(ProcessRun& run) {
  const String255& password = App.Password;
  const std::size_t length = password.size();
  uint8_t key = 0;
  for (std::size_t i = 0; i < length; ++i) key = static_cast<uint8_t>(key + password[i]);
  // The key stream from every password position on, one step long: byte m
  // is password byte m mod length XOR the key byte.
  std::array<uint8_t, kStep + 255> stream;
  for (std::size_t m = 0; m < stream.size(); ++m) stream[m] = password[m % length] ^ key;
  std::size_t phase = 0;  // the password position of the next byte, from 0
  while (run.More()) {
    std::span<const uint8_t> in = run.NextBlock(kStep);
    uint8_t* out = run.target.Room(in.size());
    const uint8_t* ks = stream.data() + phase;
    for (std::size_t j = 0; j < in.size(); ++j) out[j] = in[j] ^ ks[j];
    run.target.Commit(in.size());
    phase = (phase + in.size()) % length;
  }
}

}  // namespace

String255 EnterPassword(std::string_view current, int x, int y) {
  const String255 initial(current);
  int handle = OpenWindow(x, y, x + 40, y + 6, 15, 7, 0, 2, 1, 1, Mz(" Wprowadź hasło "), "");
  DrawPasswordButtons(x, y);
  WriteAt(x + 5, y + 2, 15, 7, Mz("Hasło:"));
  String255 result;
  uint8_t key = kTab;  // the dialog starts in its field
  for (;;) {
    if (key == kTab) key = EditPasswordField(x, y, initial, result);
    if (key == kEsc) {
      result.clear();
      break;
    }
    if (key == kEnter) {
      if (!result.empty()) break;
      DrawPasswordButtons(x, y);
    }
    key = WaitDialogButtons(y + 4, x + 3, x + 15, x + 18, x + 29);
  }
  HideCursor();
  if (handle != 0) CloseWindow();
  return result;
}

void EncryptText() {
  ShowHint(Mz("Szyfr. / Deszyfr. (ESC - przer. operacji)"));
  if (!(App.ExternalMode && !App.Password.empty())) {
    // A batch run has nobody to type a password: the dialog counts as cancelled.
    App.Password = Dialogs.batch ? String255() : EnterPassword(App.Password, 20, 7);
  }
  if (App.Password.empty()) {
    if (Dialogs.batch) {
      MessageBox(25, 7, 15, 4, Mz(" Komunikat "), Mz("Brak hasła !"), "", "");
      if (App.ExternalMode) ++ExternalRunErrors;
    }
  } else {
    ProcessSpec job;
    job.title = Mz(" Szyfrowanie / Deszyfrowanie ");
    job.work = EncipherFile;
    RunProcess(job);
  }
  ShowHint(Mz("Wybór opcji"));
}
