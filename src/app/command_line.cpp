#include "app/command_line.h"

#include "app/app_state.h"

std::vector<std::string> CommandArguments;

void NextExternalCommand() {
  // The arguments are not read yet: external mode ends at once.
  App.MenuNumber = 9;
  App.ItemNumber = 1;
}
