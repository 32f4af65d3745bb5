// User-defined standards, kept in "tekslaw2.pls" in the program folder:
// records of 39 bytes (name length, 20 name bytes, the 18 letters), at most 14.
// Bytes left over after the last whole record, and records past the 14th,
// are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standards/standard_table.h"

constexpr int UserStandardRecordSize = 39;
constexpr int MaxUserStandards = 14;
constexpr int UserStandardNameSize = 20;

// One record as it lies in the file. The name bytes past the length are
// kept as read, so that rewriting the file keeps every record byte for byte.
struct UserStandardRecord {
  uint8_t name_length = 0;
  std::array<uint8_t, UserStandardNameSize> name_bytes{};
  LetterSet letters{};
  bool operator==(const UserStandardRecord&) const = default;
};

// The name: the first name_length bytes, at most 20.
BoundedString<20> RecordName(const UserStandardRecord& record);
// Sets the name (cut to 20 bytes); the name bytes past it become 0.
void SetRecordName(UserStandardRecord& record, std::string_view name);
// The record as a standard slot: its name and letters.
StandardSlot RecordSlot(const UserStandardRecord& record);
UserStandardRecord RecordFromBytes(const char (&bytes)[UserStandardRecordSize]);
std::string RecordBytes(const UserStandardRecord& record);

std::string UserStandardsPath();
// Opens the file for reading and writing, creating it empty when it does not
// exist, and reads its whole records (at most 14). Returns the I/O result
// code, 0 when all went well; `records` then holds what could be read.
uint16_t OpenUserStandards(std::vector<UserStandardRecord>& records);
// Replaces the file's contents with the records. The records go into a new
// file beside it that is renamed over it only when fully written, so a
// failed write leaves the old file as it was. Returns the I/O result code.
uint16_t WriteUserStandards(const std::vector<UserStandardRecord>& records);
// The whole records of the file (at most 14) as slots; an unreadable file gives none.
std::vector<StandardSlot> ReadUserStandards();
// Loads user standard number (standard number - 12) into the slot without a
// dialog; says "undefined" in a message box when there is no such record.
bool LoadUserStandardByNumber(int standard_number, StandardSlot& slot);
