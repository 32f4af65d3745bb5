#include "app/file_chooser.h"

String255 ChooseFile(int, int, int, int, int, int, int, int, std::string_view, std::string_view,
                     std::string_view, std::string_view, int) {
  return String255();
}

String255 ChooseDrive(int, int, int, int, int) { return String255(); }
