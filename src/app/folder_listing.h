// The file chooser's view of the file system: folder listings kept in
// memory, folder paths, how names and sizes are shown, and the places that
// stand for drive letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The attribute bit of a folder entry.
constexpr uint8_t kFolderAttribute = 0x10;

struct FolderEntry {
  std::string name;  // the host name, as the file system gives it
  int64_t size = 0;
  uint8_t attribute = 0;
  bool selected = false;
  bool IsFolder() const { return (attribute & kFolderAttribute) != 0; }
};

// Lists an absolute folder: entry 0 is a filler that is never shown; then
// ".." (except in "/"), the folders and the files, each group sorted by name.
// "." and files whose names end in "$$$" are left out. Returns 0 or the errno
// of the failure (the entries are then empty).
int ReadFolderListing(const std::string& folder, std::vector<FolderEntry>& entries);

// An absolute folder path without "." and ".." parts, doubled or trailing
// "/" (the root stays "/"). A relative path is taken from `base`.
std::string NormaliseFolder(std::string_view path, std::string_view base);
// The folder above; "/" for the root and for folders right under it.
std::string ParentFolder(const std::string& folder);
// The folder + "/" + name ("/name" in the root).
std::string JoinPath(const std::string& folder, std::string_view name);
// The program's current folder, "/" when it cannot be told.
std::string CurrentFolder();

// Splits a name at its last dot; a leading dot belongs to the name, and ".."
// is a name. The extension is returned without its dot.
void SplitEntryName(std::string_view name, std::string& base, std::string& extension);
// The size column: megabytes from 104 857 600 bytes (" M"), kilobytes from
// 102 400 (" K"), else the bytes and two blanks; rounded, halves up.
std::string SizeText(int64_t size);

// The places offered as drives: C: the root, D: the home folder, then E: to Z:
// each subfolder of /media, /mnt and /run/media. Only places that are folders
// and can be listed are returned, in letter order.
std::vector<std::pair<char, std::string>> Places();
// True when the place under this letter (any case) exists and can be listed.
bool DriveReady(char letter);
