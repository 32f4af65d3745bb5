#include "app/help_pages.h"

#include <cstdio>

#include "app/app_state.h"
#include "ui/codepage.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"

String255 HelpPagePath(int menu, int item) {
  char name[32];
  std::snprintf(name, sizeof name, "pom%02d-%02d.txt", menu % 100, item % 100);
  return App.ProgramFolder + "/POMOC/" + name;
}

void ShowHelpPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int menu, int item) {
  if (FileExists(HelpPagePath(menu, item))) {
    // The help texts are shown by the text viewer, which the program does not have yet.
    return;
  }
  MessageBox(25, 7, 15, 4, Mz(" Komunikat "), Mz("Brak pliku z pomocą !"), "", "");
}
