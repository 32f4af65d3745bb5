// Small file-system questions that never leave an error behind.
#pragma once

#include <cstdint>
#include <string_view>

// True when the file can be opened for reading (folders are not files).
bool FileExists(std::string_view name);
// The size in bytes, 0 when the file cannot be opened.
int32_t FileSizeOf(std::string_view name);
