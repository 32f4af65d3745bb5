// I/O result codes of file operations, from the host's error numbers.
#pragma once

#include <cstdint>

// 0 for no error; 2, 3, 5, 6, 8, 100, 101, 150 by the table of messages;
// 1000 + errno for a failure the table has no message for.
uint16_t IoResultFromErrno(int err, bool writing);
