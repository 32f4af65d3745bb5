/*
 * Reads folders into sorted lists, works out paths as plain text and maps drive letters to
 * folders. No state is kept between calls, so each listing reads the disk again. NormaliseFolder
 * does not resolve links: ".." simply removes the part written before it. ParentFolder and the
 * root test in ReadFolderListing rely on the form it returns.
 */
#include "app/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Names that differ only in case fall back to byte order, "A.txt" before "a.txt", so the result
// does not depend on the order readdir gives.
bool NameBefore(const FolderEntry& a, const FolderEntry& b) {
  std::string la = AsciiLower(a.name), lb = AsciiLower(b.name);
  if (la != lb) return la < lb;
  return a.name < b.name;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  // The size test comes first: with a longer tail the subtraction would wrap and substr would
  // throw.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool IsListableFolder(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // A folder can exist without being readable; opening it shows whether it can be listed.
  DirHandle d(opendir(path.c_str()));
  return d != nullptr;
}

// The subfolders of a folder, sorted by name; none when it cannot be listed.
std::vector<std::string> Subfolders(const std::string& folder) {
  std::vector<std::string> names;
  DirHandle d(opendir(folder.c_str()));
  if (!d) return names;
  while (dirent* e = readdir(d.get())) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (stat(JoinPath(folder, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.emplace_back(name);
  }
  // Places hands out letters in this order. Plain byte order puts capitals before small letters,
  // unlike NameBefore.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int ReadFolderListing(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  DirHandle d(opendir(folder.c_str()));
  if (!d) return errno;
  std::vector<FolderEntry> folders, files;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart; the
    // stat calls of the previous pass may have set it.
    errno = 0;
    dirent* e = readdir(d.get());
    if (e == nullptr) {
      // The caller's list is still empty here, as it is filled only after the whole folder has
      // been read.
      if (errno != 0) return errno;
      break;
    }
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = JoinPath(folder, name);
    struct stat st;
    // A link is shown as what it points to; a broken one as the link itself.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
    FolderEntry entry;
    entry.name = std::string(name);
    if (S_ISDIR(st.st_mode)) {
      entry.attribute = kFolderAttribute;
      folders.push_back(std::move(entry));
    } else if (!EndsWith(name, "$$$")) {
      entry.size = st.st_size;
      files.push_back(std::move(entry));
    }
  }
  // The host gives entries in no useful order.
  std::sort(folders.begin(), folders.end(), NameBefore);
  std::sort(files.begin(), files.end(), NameBefore);
  entries.emplace_back();  // entry 0, never shown
  if (folder != "/") entries.push_back({"..", 0, kFolderAttribute, false});
  for (FolderEntry& f : folders) entries.push_back(std::move(f));
  for (FolderEntry& f : files) entries.push_back(std::move(f));
  return 0;
}

std::string NormaliseFolder(std::string_view path, std::string_view base) {
  std::string full = !path.empty() && path.front() == '/' ? std::string(path)
                                                          : std::string(base) + "/" + std::string(path);
  std::vector<std::string_view> parts;
  std::string_view rest = full;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    // "/a/b/../c" becomes "/a/c"; at the root there is nothing to remove, so "/../x" becomes "/x".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string r;
  for (std::string_view part : parts) {
    r += '/';
    r += part;
  }
  return r.empty() ? "/" : r;
}

std::string ParentFolder(const std::string& folder) {
  // Expects no trailing "/": "/a/b" gives "/a", but "/a/b/" would give "/a/b".
  std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  std::string r = folder;
  if (r.empty() || r.back() != '/') r += '/';
  r += name;
  return r;
}

std::string CurrentFolder() {
  std::string buf(4096, '\0');
  for (;;) {
    if (getcwd(buf.data(), buf.size()) != nullptr) return NormaliseFolder(buf.c_str(), "/");
    // ERANGE means the path is longer than the buffer, which then doubles from 4096 bytes up to 2
    // MiB before giving up.
    if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
}

// "a.tar.gz" gives "a.tar" and "gz". The name must not be a view of base, which is overwritten
// before the extension is read.
void SplitEntryName(std::string_view name, std::string& base, std::string& extension) {
  std::size_t dot = name.rfind('.');
  if (name == ".." || dot == 0 || dot == std::string_view::npos) {
    base = std::string(name);
    extension.clear();
    return;
  }
  base = std::string(name.substr(0, dot));
  extension = std::string(name.substr(dot + 1));
}

std::string SizeText(int64_t size) {
  constexpr int64_t kMega = 1048576, kKilo = 1024;
  // Both limits are 100 units: 102400 gives "100 K" and 104857599 gives "102400 K", so bytes and
  // kilobytes stay within six digits.
  if (size >= 104857600) return std::to_string((size + kMega / 2) / kMega) + " M";
  if (size >= 102400) return std::to_string((size + kKilo / 2) / kKilo) + " K";
  return std::to_string(size) + "  ";
}

std::vector<std::pair<char, std::string>> Places() {
  std::vector<std::pair<char, std::string>> candidates;
  candidates.emplace_back('C', "/");
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') candidates.emplace_back('D', NormaliseFolder(home, "/"));
  char letter = 'E';
  for (const char* media : {"/media", "/mnt", "/run/media"}) {
    for (const std::string& name : Subfolders(media)) {
      if (letter > 'Z') break;
      candidates.emplace_back(letter++, JoinPath(media, name));
    }
  }
  std::vector<std::pair<char, std::string>> places;
  // Letters were given out before this test, so a folder that cannot be listed leaves a gap and
  // does not shift the letters after it.
  for (auto& c : candidates)
    if (IsListableFolder(c.second)) places.push_back(std::move(c));
  return places;
}

bool DriveReady(char letter) {
  char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
  // The places are worked out afresh, so the answer follows what is mounted and readable now.
  for (const auto& place : Places())
    if (place.first == upper) return true;
  return false;
}
