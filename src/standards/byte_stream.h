// Buffered reading of a source file and writing of a target file with
// read(2) and write(2), for the text processes that go through a file byte
// by byte. The per-byte calls are inline and touch only the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class SourceReader {
 public:
  static constexpr std::size_t kBlock = 64 * 1024;

  SourceReader();
  ~SourceReader();
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  // Takes over an open descriptor (closed by Close or the destructor).
  void Attach(int fd);
  void Close();
  int fd() const { return fd_; }

  // True when a byte can be taken: one given back, or one still in the file.
  bool Available() {
    return has_back_ || pos_ < len_ || Refill();
  }
  // The next byte; 1A past the end of the file.
  uint8_t Take() {
    if (has_back_) {
      has_back_ = false;
      return back_;
    }
    if (pos_ < len_ || Refill()) return buf_[pos_++];
    return 0x1A;
  }
  // Puts one byte back in front of the stream; the next Take returns it.
  void GiveBack(uint8_t b) {
    back_ = b;
    has_back_ = true;
  }
  bool HasGivenBack() const { return has_back_; }
  // The errno of the first failed read, 0 when none failed.
  int error() const { return error_; }

 private:
  bool Refill();

  std::unique_ptr<uint8_t[]> buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  int fd_ = -1;
  int error_ = 0;
  bool eof_ = false;
  bool has_back_ = false;
  uint8_t back_ = 0;
};

class TargetWriter {
 public:
  static constexpr std::size_t kBlock = 64 * 1024;

  TargetWriter();
  ~TargetWriter();
  TargetWriter(const TargetWriter&) = delete;
  TargetWriter& operator=(const TargetWriter&) = delete;

  // Takes over an open descriptor. Unbuffered, every byte goes out at once
  // (a printer reports each byte's failure).
  void Attach(int fd, bool unbuffered = false);
  void Put(uint8_t b) {
    if (len_ == cap_) Flush();
    buf_[len_++] = b;
    if (cap_ == 1) Flush();
  }
  void Write(std::string_view bytes);
  // Writes out the buffer. After a failure nothing more is written.
  void Flush();
  // Flushes and closes; the errno of the first failure, 0 when all went out.
  int Close();
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  // Forgets a failure, so that writing goes on (the failed bytes are lost).
  void ClearError() { error_ = 0; }
  bool is_open() const { return fd_ >= 0; }

 private:
  std::unique_ptr<uint8_t[]> buf_;
  std::size_t len_ = 0;
  std::size_t cap_ = kBlock;
  int fd_ = -1;
  int error_ = 0;
};
