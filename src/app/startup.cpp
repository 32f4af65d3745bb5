/*
 * Puts the toolkit and the application records into their start state, then loads the standards
 * and works out the folders. StartToolkit must run before SetDefaults, as the break vector has to
 * be saved before the handler is installed.
 */
#include "app/startup.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "standards/standard_table.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/polish_font.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

std::string CurrentFolder() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) == nullptr) return ".";
  return buf;
}

// Removes one slash at most. The root "/" becomes empty, which still works where a "/" is added in
// front of the next part.
void DropTrailingSlash(String255& folder) {
  if (!folder.empty() && folder[folder.size() - 1] == '/') folder.resize(folder.size() - 1);
}

}  // namespace

void StartToolkit() {
  ResetMouseState();
  SaveBreakVector();
  ResetWindowStack();
  ResetPressColours();
}

void DetectColourScreen() {
  // A terminal is always a colour text screen.
  App.HighlightColour = 2;
  SetPaletteColour(1, 0, 0, 160);
  SetPaletteColour(3, 0, 170, 170);
}

void SetDefaults(std::string_view program_path, bool has_arguments) {
  // The resets come first, because the loads below read the standard numbers from App and fill the
  // slots.
  ResetRecords();
  ResetStandardTable();
  if (has_arguments) App.ExternalMode = true;
  InstallBreakHandler();
  DetectColourScreen();
  LoadBuiltinStandard(InternalStandard, DictionarySlot());
  LoadBuiltinStandard(App.SourceStandard, SourceSlot());
  // A conversion from the command line without a target standard uses the
  // start value, so the target slot holds its letters from the start.
  LoadBuiltinStandard(App.TargetStandard, TargetSlot());
  LoadPolishFont(InternalStandard, 0);

  std::string path(program_path);
  // An empty variable counts as not set. The added slash makes the whole value count as the
  // folder: "/opt/t" becomes "/opt/t/", is kept entire by the cut after the last slash, and ends
  // as "/opt/t".
  if (const char* home = std::getenv("TEKSLAW_HOME"); home != nullptr && *home != '\0')
    path = std::string(home) + "/";
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  App.StartFolder = CurrentFolder();
  // A program path without a slash names no folder, so the current one is used.
  App.ProgramFolder = folder.empty() ? CurrentFolder() : folder;
  DropTrailingSlash(App.ProgramFolder);
  DropTrailingSlash(Settings.DictionaryFolder);
  App.SplitFolder = std::string_view(App.ProgramFolder).substr(0, 67);
}
