/*
 * Defines the two global records and resets them by assigning fresh ones, then setting what
 * differs from the member defaults.
 */
#include "app/app_state.h"

AppStateRecord App;
SettingsRecord Settings;

void ResetRecords() {
  Settings = SettingsRecord{};
  Settings.DictionaryFolder = "SLOWNIK.DKT";
  Settings.PrinterPort = "LPT1";

  App = AppStateRecord{};
  App.LineEndFrom = std::string_view("\0", 1);
  App.LineEndTo = std::string_view("\0", 1);
  for (int i = 1; i <= 13; ++i) App.CleanClasses[i] = i != 12;
}
