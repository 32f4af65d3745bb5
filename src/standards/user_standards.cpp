#include "standards/user_standards.h"

#include <fstream>

#include "app/app_state.h"
#include "ui/codepage.h"
#include "ui/message_box.h"

std::string UserStandardsPath() { return App.ProgramFolder.str() + "/tekslaw2.pls"; }

std::vector<StandardSlot> ReadUserStandards() {
  std::vector<StandardSlot> result;
  std::ifstream in(UserStandardsPath(), std::ios::binary);
  char rec[UserStandardRecordSize];
  while (result.size() < MaxUserStandards && in.read(rec, sizeof rec)) {
    StandardSlot s;
    int len = static_cast<unsigned char>(rec[0]);
    if (len > 20) len = 20;
    s.name = std::string_view(rec + 1, static_cast<std::size_t>(len));
    for (int k = 0; k < 18; ++k) s.letters[k] = static_cast<uint8_t>(rec[21 + k]);
    result.push_back(s);
  }
  return result;
}

bool LoadUserStandardByNumber(int standard_number, StandardSlot& slot) {
  std::vector<StandardSlot> all = ReadUserStandards();
  int i = standard_number - 12;
  if (i >= 1 && i <= static_cast<int>(all.size())) {
    slot = all[static_cast<std::size_t>(i - 1)];
    return true;
  }
  MessageBox(25, 7, 15, 2, Mz(" Komunikat "), Mz("Standard o podanym numerze"),
             Mz("jest niezdefiniowany !"), "");
  return false;
}
