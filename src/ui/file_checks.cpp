/*
 * Answers two questions about a path through stat and a trial open, turning every failure into
 * false or 0.
 */
#include "ui/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

bool FileExists(std::string_view name) {
  std::string path(name);
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

int32_t FileSizeOf(std::string_view name) {
  // Unreadable files give 0 even where stat could tell their size.
  if (!FileExists(name)) return 0;
  std::string path(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}
