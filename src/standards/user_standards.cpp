/*
 * User-defined standards live in a small file of fixed-size records, which this code reads,
 * rewrites and turns into slots. ReadRecords cuts the file into records for both readers:
 * OpenUserStandards creates a missing file and reports errors, while ReadUserStandards takes a
 * failure as an empty list. WriteUserStandards builds a complete new file and renames it over the
 * old one. No descriptor stays open between calls, so a caller holds the list in memory and writes
 * it back whole.
 */
#include "standards/user_standards.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_state.h"
#include "ui/codepage.h"
#include "ui/io_result.h"
#include "ui/message_box.h"

namespace {

// 39 * 14 = 546 bytes; reading stops there, which is what limits the list to 14 records.
constexpr int kMaxBytes = UserStandardRecordSize * MaxUserStandards;

// Reads the whole records at the start of an open file; 0 or the errno of a
// failed read.
int ReadRecords(int fd, std::vector<UserStandardRecord>& records) {
  records.clear();
  char buffer[kMaxBytes];
  int got = 0;
  // A read may return fewer bytes than asked for, so the loop runs on to the end of the file or a
  // full buffer.
  while (got < kMaxBytes) {
    ssize_t n = read(fd, buffer + got, static_cast<std::size_t>(kMaxBytes - got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<int>(n);
  }
  // Only whole records count: 100 bytes give records at 0 and 39, and the 22 bytes from 78 on are
  // left out.
  for (int at = 0; at + UserStandardRecordSize <= got; at += UserStandardRecordSize) {
    char rec[UserStandardRecordSize];
    std::memcpy(rec, buffer + at, sizeof rec);
    records.push_back(RecordFromBytes(rec));
  }
  return 0;
}

// After false, errno still holds the reason, and the caller reads it at once.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

BoundedString<20> RecordName(const UserStandardRecord& record) {
  // The length byte comes straight from the file and can be as high as 255; the limit keeps the
  // view inside name_bytes.
  std::size_t len = std::min<std::size_t>(record.name_length, UserStandardNameSize);
  return std::string_view(reinterpret_cast<const char*>(record.name_bytes.data()), len);
}

void SetRecordName(UserStandardRecord& record, std::string_view name) {
  std::size_t len = std::min<std::size_t>(name.size(), UserStandardNameSize);
  // Cleared first, so a shorter name leaves no tail of the previous one in the file.
  record.name_bytes.fill(0);
  std::memcpy(record.name_bytes.data(), name.data(), len);
  record.name_length = static_cast<uint8_t>(len);
}

StandardSlot RecordSlot(const UserStandardRecord& record) {
  StandardSlot slot;
  slot.name = RecordName(record);
  slot.letters = record.letters;
  return slot;
}

// Byte 0 is the length, 1..20 the name and 21..38 the letters; RecordBytes must keep the same
// layout.
UserStandardRecord RecordFromBytes(const char (&bytes)[UserStandardRecordSize]) {
  UserStandardRecord r;
  r.name_length = static_cast<uint8_t>(bytes[0]);
  std::memcpy(r.name_bytes.data(), bytes + 1, UserStandardNameSize);
  std::memcpy(r.letters.data(), bytes + 1 + UserStandardNameSize, r.letters.size());
  return r;
}

std::string RecordBytes(const UserStandardRecord& record) {
  std::string out(UserStandardRecordSize, '\0');
  out[0] = static_cast<char>(record.name_length);
  std::memcpy(out.data() + 1, record.name_bytes.data(), UserStandardNameSize);
  std::memcpy(out.data() + 1 + UserStandardNameSize, record.letters.data(), record.letters.size());
  return out;
}

std::string UserStandardsPath() { return App.ProgramFolder.str() + "/tekslaw2.pls"; }

uint16_t OpenUserStandards(std::vector<UserStandardRecord>& records) {
  records.clear();
  const std::string path = UserStandardsPath();
  // Opened for writing too, although it is only read here, so a file without write permission
  // gives an error code already at this point.
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return IoResultFromErrno(errno, true);
  }
  if (fd < 0) return IoResultFromErrno(errno, false);
  int err = ReadRecords(fd, records);
  close(fd);
  return IoResultFromErrno(err, false);
}

uint16_t WriteUserStandards(const std::vector<UserStandardRecord>& records) {
  // A link to the file is kept: the new file replaces the file it names.
  std::string target = UserStandardsPath();
  // While the file does not exist realpath gives null, and the plain path remains the target.
  if (char* real = realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  // The temporary name lies in the target's own folder because rename cannot move a file across
  // file systems.
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return IoResultFromErrno(errno, true);
  struct stat st;
  // The new file gets the old one's permissions (mkstemp makes it private).
  if (stat(target.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
  std::string data;
  for (std::size_t i = 0; i < records.size() && i < MaxUserStandards; ++i) data += RecordBytes(records[i]);
  int err = 0;
  // The data is forced to disk before the rename, so that the final name does not come to stand
  // for contents not yet stored.
  if (!WriteAll(fd, data) || fsync(fd) != 0) err = errno;
  // Close can report a late write error, so it counts too, but an earlier error is kept.
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    return IoResultFromErrno(err, true);
  }
  return 0;
}

std::vector<StandardSlot> ReadUserStandards() {
  std::vector<StandardSlot> result;
  int fd = open(UserStandardsPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return result;
  std::vector<UserStandardRecord> records;
  ReadRecords(fd, records);
  close(fd);
  for (const UserStandardRecord& r : records) result.push_back(RecordSlot(r));
  return result;
}

bool LoadUserStandardByNumber(int standard_number, StandardSlot& slot) {
  std::vector<StandardSlot> all = ReadUserStandards();
  // User standards are numbered from 13: 13 gives i = 1 and element 0, 26 gives the 14th record.
  int i = standard_number - 12;
  if (i >= 1 && i <= static_cast<int>(all.size())) {
    slot = all[static_cast<std::size_t>(i - 1)];
    return true;
  }
  MessageBox(25, 7, 15, 2, Mz(" Komunikat "), Mz("Standard o podanym numerze"),
             Mz("jest niezdefiniowany !"), "");
  return false;
}
