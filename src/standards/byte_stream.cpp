#include "standards/byte_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

SourceReader::SourceReader() : buf_(new uint8_t[kBlock]) {}

SourceReader::~SourceReader() { Close(); }

void SourceReader::Attach(int fd) {
  Close();
  fd_ = fd;
  pos_ = len_ = 0;
  error_ = 0;
  eof_ = false;
  has_back_ = false;
}

void SourceReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool SourceReader::Refill() {
  if (eof_ || fd_ < 0) return false;
  for (;;) {
    ssize_t n = read(fd_, buf_.get(), kBlock);
    if (n > 0) {
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A failed read ends the stream as the end of the file does.
    if (n < 0 && error_ == 0) error_ = errno;
    eof_ = true;
    pos_ = len_ = 0;
    return false;
  }
}

TargetWriter::TargetWriter() : buf_(new uint8_t[kBlock]) {}

TargetWriter::~TargetWriter() { Close(); }

void TargetWriter::Attach(int fd, bool unbuffered) {
  Close();
  fd_ = fd;
  len_ = 0;
  error_ = 0;
  cap_ = unbuffered ? 1 : kBlock;
}

void TargetWriter::Write(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<uint8_t>(c));
}

void TargetWriter::Flush() {
  const uint8_t* p = buf_.get();
  std::size_t left = len_;
  len_ = 0;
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
