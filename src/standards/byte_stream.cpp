/*
 * Moves bytes between file descriptors and 64 KiB buffers. On the reading side Refill loads the
 * next block once the last one is used up and base_ keeps the file position of its first byte. On
 * the writing side Flush empties the buffer to the descriptor; the first errno is kept, ends all
 * further writing and is what Close returns.
 */
#include "standards/byte_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

SourceReader::SourceReader() : buf_(new char8_t[kBlock]) {
  p_ = lim_ = end_ = buf_.get();
}

SourceReader::~SourceReader() { Close(); }

void SourceReader::Attach(int fd, int64_t limit) {
  Close();
  fd_ = fd;
  p_ = lim_ = end_ = buf_.get();
  base_ = 0;
  limit_ = limit < 0 ? 0 : limit;
  pause_ = 0;
  error_ = 0;
  past_end_ = true;
}

void SourceReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void SourceReader::SetLimitPointer() {
  // With base_ 0, pause_ 4096 and 65536 bytes loaded, lim_ stands 4096 bytes in; a pause position
  // already behind base_ gives no fast bytes.
  int64_t room = pause_ - base_;
  int64_t data = end_ - buf_.get();
  lim_ = buf_.get() + std::clamp<int64_t>(room, 0, data);
}

void SourceReader::SetPause(int64_t position) {
  pause_ = position;
  SetLimitPointer();
}

bool SourceReader::Refill() {
  if (fd_ < 0) return false;
  base_ += end_ - buf_.get();
  p_ = lim_ = end_ = buf_.get();
  if (base_ >= limit_) return false;
  const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(kBlock, limit_ - base_));
  for (;;) {
    ssize_t n = read(fd_, buf_.get(), want);
    if (n > 0) {
      end_ = buf_.get() + n;
      SetLimitPointer();
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A failed read ends the stream as the end of the file does.
    if (n < 0 && error_ == 0) error_ = errno;
    // Later calls stop at the limit check and do not read again.
    limit_ = base_;
    return false;
  }
}

TargetWriter::TargetWriter() : buf_(new char8_t[kBlock]) {
  q_ = buf_.get();
  qend_ = buf_.get() + kBlock;
}

TargetWriter::~TargetWriter() { Close(); }

void TargetWriter::Attach(int fd, bool unbuffered) {
  Close();
  fd_ = fd;
  error_ = 0;
  unbuffered_ = unbuffered;
  q_ = buf_.get();
  // With qend_ at the buffer's start every Put finds q_ == qend_ and goes through PutSlow.
  qend_ = unbuffered ? buf_.get() : buf_.get() + kBlock;
}

void TargetWriter::PutSlow(uint8_t b) {
  if (unbuffered_) {
    *q_++ = static_cast<char8_t>(b);
    Flush();
    return;
  }
  Flush();
  *q_++ = static_cast<char8_t>(b);
}

void TargetWriter::Write(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<uint8_t>(c));
}

void TargetWriter::Flush() {
  const char8_t* p = buf_.get();
  std::size_t left = static_cast<std::size_t>(q_ - p);
  // Emptied even when nothing can be written, so that Put and Room still find space after a
  // failure.
  q_ = buf_.get();
  if (fd_ < 0 || error_ != 0) return;
  while (left > 0) {
    ssize_t n = write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return;
    }
    if (n == 0) {
      error_ = ENOSPC;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

int TargetWriter::Close() {
  if (fd_ < 0) return error_;
  Flush();
  if (close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  fd_ = -1;
  return error_;
}
