// User-defined standards, kept in "tekslaw2.pls" in the program folder:
// records of 39 bytes (name length, 20 name bytes, the 18 letters), at most 14.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standards/standard_table.h"

constexpr int UserStandardRecordSize = 39;
constexpr int MaxUserStandards = 14;

std::string UserStandardsPath();
// The whole records of the file (at most 14); an unreadable file gives none.
std::vector<StandardSlot> ReadUserStandards();
// Loads user standard number (standard number - 12) into the slot without a
// dialog; says "undefined" in a message box when there is no such record.
bool LoadUserStandardByNumber(int standard_number, StandardSlot& slot);
