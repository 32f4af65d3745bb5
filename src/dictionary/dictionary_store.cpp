#include "dictionary/dictionary_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "app/app_state.h"
#include "standards/standard_table.h"
#include "ui/io_result.h"
#include "ui/message_box.h"

namespace {

// The plain letter of each key, by position in the LetterSet (ą ć ę ł ń ó ś ź ż);
// ź takes x so that it does not share the file of ż.
constexpr char kKeyLetters[9] = {'a', 'c', 'e', 'l', 'n', 'o', 's', 'x', 'z'};

constexpr std::size_t kReadBlock = 64 * 1024;

// Splits a byte stream fed in blocks into lines and hands each to fn. A line
// that lies inside one block is passed straight from it; one that crosses a
// block boundary is gathered in carry_.
class LineSplitter {
 public:
  explicit LineSplitter(const std::function<bool(std::string_view)>& fn) : fn_(fn) {}

  // True when fn stopped the scan.
  bool Feed(const char* p, std::size_t n) {
    std::size_t i = 0;
    if (after_cr_) {
      after_cr_ = false;
      if (n > 0 && p[0] == '\n') i = 1;
    }
    while (i < n) {
      std::size_t j = i;
      while (j < n && p[j] != '\r' && p[j] != '\n') ++j;
      if (j == n) {
        Carry(p + i, n - i);
        return false;
      }
      std::string_view line;
      if (carry_len_ == 0) {
        line = std::string_view(p + i, std::min(j - i, MaxDictionaryLine));
      } else {
        Carry(p + i, j - i);
        line = std::string_view(carry_, carry_len_);
      }
      carry_len_ = 0;
      if (fn_(line)) return true;
      if (p[j] == '\r') {
        if (j + 1 == n) after_cr_ = true;
        else if (p[j + 1] == '\n') ++j;
      }
      i = j + 1;
    }
    return false;
  }

  // The last line when the stream ends without a line end; true when fn stopped.
  bool Finish() {
    std::size_t n = carry_len_;
    carry_len_ = 0;
    return n > 0 && fn_(std::string_view(carry_, n));
  }

 private:
  // Keeps what fits of a partial line; its bytes past the limit are dropped.
  void Carry(const char* p, std::size_t n) {
    std::size_t take = std::min(n, MaxDictionaryLine - carry_len_);
    std::copy(p, p + take, carry_ + carry_len_);
    carry_len_ += take;
  }

  const std::function<bool(std::string_view)>& fn_;
  char carry_[MaxDictionaryLine] = {};
  std::size_t carry_len_ = 0;
  bool after_cr_ = false;
};

// Reads the open file to its end (or until fn stops it). Returns 0 or errno.
int ScanFile(int fd, const std::function<bool(std::string_view)>& fn, bool& stopped) {
  stopped = false;
  std::vector<char> buf(kReadBlock);
  LineSplitter lines(fn);
  for (;;) {
    ssize_t got = read(fd, buf.data(), buf.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    if (lines.Feed(buf.data(), static_cast<std::size_t>(got))) {
      stopped = true;
      return 0;
    }
  }
  stopped = lines.Finish();
  return 0;
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// Creates the file empty when it is missing; an existing file is left as it is.
bool CreateEmpty(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Opens a bucket for a lookup, creating a missing bucket and, when that fails
// for want of it, the dictionary folder (one level). Returns the descriptor,
// or -1 with the I/O result code in code.
int OpenBucketForLookup(const std::string& path, uint16_t& code) {
  int fd = OpenForReading(path);
  if (fd >= 0) return fd;
  if (errno != ENOENT) {
    code = IoResultFromErrno(errno, false);
    return -1;
  }
  if (!CreateEmpty(path)) {
    if (errno != ENOENT) {
      code = IoResultFromErrno(errno, true);
      return -1;
    }
    if (mkdir(DictionaryFolderPath().c_str(), 0777) != 0 && errno != EEXIST) {
      code = IoResultFromErrno(errno, true);
      return -1;
    }
    if (!CreateEmpty(path)) {
      code = IoResultFromErrno(errno, true);
      return -1;
    }
  }
  fd = OpenForReading(path);
  if (fd < 0) code = IoResultFromErrno(errno, false);
  return fd;
}

// Writes all of text; 0 or errno.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t put = write(fd, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (put == 0) return ENOSPC;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

void AppendHex(std::string& out, uint8_t b) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

// The file name of a key: bytes that are no part of a file name, and a key of
// dots only (the folder itself or its parent), are written as %XX.
std::string SafeFileName(std::string_view key) {
  bool dots_only = key.find_first_not_of('.') == std::string_view::npos;
  std::string name;
  for (char c : key) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || (dots_only && c == '.')) AppendHex(name, b);
    else name += c;
  }
  return name;
}

}  // namespace

std::string DictionaryFolderPath() {
  return App.ProgramFolder.str() + "/" + Settings.DictionaryFolder.str();
}

String255 BucketFileName(std::string_view word) {
  if (word.empty()) return {};
  String255 first = LowerCaseWord(word.substr(0, 1), DictionarySlot());
  const LetterSet& letters = DictionarySlot().letters;
  for (int i = 0; i < 9; ++i) {
    if (letters[static_cast<std::size_t>(i)] == first[0]) {
      String255 key;
      key += kKeyLetters[i];
      key += '!';
      return key;
    }
  }
  return first;
}

std::string BucketPath(std::string_view key) {
  return DictionaryFolderPath() + "/" + SafeFileName(key);
}

bool WordExists(std::string_view word) {
  if (word.empty()) return false;
  std::string path = BucketPath(BucketFileName(word));
  uint16_t code = 0;
  int fd = OpenBucketForLookup(path, code);
  if (fd < 0) {
    ReportIoError(code);
    return false;
  }
  String255 target = LowerCaseWord(word, DictionarySlot());
  bool found = false;
  int err = ScanFile(fd, [&](std::string_view line) { return line == target.view(); }, found);
  int close_err = close(fd) != 0 ? errno : 0;
  if (err != 0) {
    ReportIoError(IoResultFromErrno(err, false));
    return false;
  }
  if (close_err != 0) ReportIoError(IoResultFromErrno(close_err, false));
  return found;
}

void AppendWord(std::string_view word) {
  if (word.empty()) return;
  String255 lower = LowerCaseWord(word, DictionarySlot());
  int fd = open(BucketPath(BucketFileName(lower)).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    ReportIoError(IoResultFromErrno(errno, true));
    return;
  }
  struct stat st;
  bool sized = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  int err = WriteAll(fd, lower.str() + "\r\n");
  // A line cut short by a full disk would join the next word: take it back.
  if (err != 0 && sized && ftruncate(fd, st.st_size) != 0) {
    // The write error is the one shown.
  }
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ReportIoError(IoResultFromErrno(err, true));
}

bool ScanBucket(std::string_view key, const std::function<bool(std::string_view)>& fn) {
  if (key.empty()) return false;
  int fd = OpenForReading(BucketPath(key));
  if (fd < 0) {
    if (errno != ENOENT) ReportIoError(IoResultFromErrno(errno, false));
    return false;
  }
  bool stopped = false;
  int err = ScanFile(fd, fn, stopped);
  int close_err = close(fd) != 0 ? errno : 0;
  if (err != 0) {
    ReportIoError(IoResultFromErrno(err, false));
    return false;
  }
  if (close_err != 0) ReportIoError(IoResultFromErrno(close_err, false));
  return stopped;
}
