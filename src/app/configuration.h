// The configuration file and the configuration dialog. The file holds one
// 275-byte record: the magic "TKSW" as a length-prefixed string, the
// dictionary folder (length byte and 255 bytes), nine option bytes and the
// printer port (length byte and 4 bytes). By default it is "tekslaw2.cfg"
// in the program folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int ConfigRecordSize = 275;

struct ConfigRecord {
  uint8_t bytes[ConfigRecordSize] = {};
};

// The record as last read from or prepared for the file.
extern ConfigRecord Config;

// The default configuration file: App.ProgramFolder + "/tekslaw2.cfg".
std::string DefaultConfigurationPath();

// 1: the record into Settings, only when its magic is "TKSW"; the sound byte
// 1 means on (SoundOn 0), anything else off (5). 0: Settings into the record,
// every byte after a string's length zero, the port cut to 4.
void CopyConfigRecord(int direction);

// Applies the first record of the file when it is read whole and carries the
// magic. An empty name is the default file, whose failures are silent; a
// named file that cannot be opened is reported. FullFieldBeep is left alone.
void LoadConfiguration(std::string_view name);
// Writes the record from Settings after asking "Plik istnieje !": always for
// the default file (empty name), for a named one only when it exists. The
// record goes to a temporary file beside the target that then replaces it,
// so a failure reports its I/O code and leaves the old file as it was.
void SaveConfiguration(std::string_view name);

// The dialog that edits all settings at once, top-left corner at (x, y).
// Settings change only when it is accepted; FullFieldBeep then follows the
// sound box.
void ConfigDialog(int x, int y);

// The Opcje commands "Ładuj jako" and "Zapisz jako": a file from the chooser.
void LoadConfigurationAs();
void SaveConfigurationAs();
