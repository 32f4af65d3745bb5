#include "app/command_line.h"

#include <cctype>

#include "app/app_state.h"
#include "standards/standard_table.h"
#include "standards/user_standards.h"
#include "ui/codepage.h"
#include "ui/message_box.h"

std::vector<std::string> CommandArguments;
int ExternalRunErrors = 0;

namespace {

// The process letters and their Proces items; "?" is the argument documentation.
int ProcessItem(char letter) {
  switch (letter) {
    case 'S': return 1;
    case 'Q': return 2;
    case 'K': return 3;
    case 'A': return 4;
    case 'P': return 5;
    case 'V': return 6;
    case 'X': return 7;
    case 'C': return 8;
    default: return 0;
  }
}

// The option value: the 4th and 5th characters as a decimal number, -1 when
// they are not one.
int OptionValue(const std::string& arg) {
  std::string v = arg.substr(3, 2);
  if (v.empty()) return -1;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A source or target standard from the command line, as the Standard menu
// and the target dialog set it.
void SetCommandStandard(int n, bool source) {
  if (n < 1 || n > 26) return;
  StandardSlot& slot = source ? SourceSlot() : TargetSlot();
  (source ? App.CmdSourceStandard : App.CmdTargetStandard) = static_cast<uint8_t>(n);
  if (n <= BuiltinStandardCount) {
    LoadBuiltinStandard(static_cast<uint8_t>(n), slot);
  } else if (!LoadUserStandardByNumber(n, slot)) {
    ++ExternalRunErrors;
    return;
  }
  uint8_t number = static_cast<uint8_t>(n <= BuiltinStandardCount ? n : UserStandardNumber);
  if (source) {
    App.SourceStandard = number;
    App.SourceWithoutDiacritics = n == 12;
  } else {
    App.TargetStandard = number;
  }
}

void CarryOutOption(std::string& arg) {
  for (std::size_t i = 0; i < 3 && i < arg.size(); ++i)
    arg[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[i])));
  std::string name = arg.substr(1, 2);
  int value = arg.size() >= 4 ? OptionValue(arg) : -1;
  if (name == "SZ") {
    SetCommandStandard(value, true);
  } else if (name == "SD") {
    SetCommandStandard(value, false);
  } else if (name == "ZK") {
    if (value >= 1 && value <= 7) {
      App.MenuNumber = 5;
      App.ItemNumber = static_cast<uint8_t>(value);
    }
  } else if (name == "CS") {
    if (value >= 1 && value <= 11) App.CleanClasses[static_cast<std::size_t>(value)] = false;
  } else if (name == "HS") {
    // Typed passwords are Mazovia bytes; the same letters given here must match them.
    App.Password = Utf8ToMazovia(arg.size() > 3 ? std::string_view(arg).substr(3) : "");
  } else if (name == "IN") {
    App.ShowResultInfo = false;
  } else if (name == "PN") {
    App.StayAfterProcess = true;
  }
}

}  // namespace

void NextExternalCommand() {
  if (App.MenuNumber == 2 || App.MenuNumber == 8) {
    if (App.StayAfterProcess) {
      App.ExternalMode = false;
    } else {
      App.MenuNumber = 9;
      App.ItemNumber = 1;
      return;
    }
  }
  App.MenuNumber = 0;
  App.ItemNumber = 0;
  if (App.ArgIndex >= CommandArguments.size()) {
    if (!App.ProcessLetter.empty() && App.ProcessLetter[0] == '?') {
      App.MenuNumber = 8;
      App.ItemNumber = 3;
    } else {
      App.MenuNumber = 2;
      App.ItemNumber = static_cast<uint8_t>(
          App.ProcessLetter.empty() ? 0 : ProcessItem(static_cast<char>(App.ProcessLetter[0])));
    }
    return;
  }
  App.ArgIndex++;
  std::string arg = CommandArguments[App.ArgIndex - 1];
  if (App.ArgIndex == 1) {
    App.SourceFile = arg;
    App.MenuNumber = 1;
    App.ItemNumber = 1;
    return;
  }
  App.PickedName = arg;
  // "/" and one letter names the process; a longer word that starts with "/"
  // is an absolute path, so a target.
  bool process = !arg.empty() && arg[0] == '/' && arg.size() <= 2;
  if (arg.empty() || (!process && arg[0] != '-')) {
    App.TargetFile = arg;
    App.MenuNumber = 1;
    App.ItemNumber = 2;
  } else if (process) {
    App.ProcessLetter.clear();
    if (arg.size() == 2)
      App.ProcessLetter = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1]))));
  } else {
    CarryOutOption(arg);
  }
}
