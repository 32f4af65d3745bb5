// Buffered reading of a source file and writing of a target file with
// read(2) and write(2), for the text processes that go through a file byte
// by byte. The per-byte calls are inline and touch only two pointers.
//
// The buffers hold char8_t, a type that aliases nothing else: a byte stored
// into the target buffer cannot change the stream pointers, so the compiler
// keeps them in registers in the callers' loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class SourceReader {
 public:
  static constexpr std::size_t kBlock = 64 * 1024;

  SourceReader();
  ~SourceReader();
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  // Takes over an open descriptor (closed by Close or the destructor); at
  // most `limit` bytes are ever taken from it.
  void Attach(int fd, int64_t limit);
  void Close();
  int fd() const { return fd_; }

  // True when a byte is left to take.
  bool Available() { return p_ < end_ || Refill(); }
  // The next byte; 1A past the end (the position does not move then).
  uint8_t Take() {
    if (!Available()) {
      past_end_ = true;
      return 0x1A;
    }
    past_end_ = false;
    return static_cast<uint8_t>(*p_++);
  }
  // Puts the byte last taken back in front of the stream; the next Take
  // returns it again. Nothing happens after a Take past the end.
  void GiveBack() {
    if (!past_end_) --p_;
    past_end_ = true;
  }
  // Bytes taken so far (a byte given back no longer counts).
  int64_t Position() const { return base_ + (p_ - buf_.get()); }
  // The errno of the first failed read, 0 when none failed.
  int error() const { return error_; }

  // The fast path: bytes in [p_, lim_) can be taken without any check.
  // lim_ stops at the pause position, so that the caller gets control back
  // there (SetPause), at the end of the buffer and at the limit.
  void SetPause(int64_t position);
  bool FastAvailable() const { return p_ < lim_; }
  uint8_t FastTake() { return static_cast<uint8_t>(*p_++); }
  // Up to max bytes that can be taken at once (FastAvailable must be true).
  std::span<const uint8_t> FastTakeBlock(std::size_t max) {
    std::size_t n = static_cast<std::size_t>(lim_ - p_);
    if (n > max) n = max;
    const uint8_t* at = reinterpret_cast<const uint8_t*>(p_);
    p_ += n;
    past_end_ = false;
    return {at, n};
  }
  // Makes FastAvailable false until the pause is set again.
  void Pause() { lim_ = p_; pause_ = Position(); }

 private:
  bool Refill();
  void SetLimitPointer();

  std::unique_ptr<char8_t[]> buf_;
  const char8_t* p_ = nullptr;
  const char8_t* lim_ = nullptr;
  const char8_t* end_ = nullptr;  // the end of the data in the buffer
  int64_t base_ = 0;              // file position of buf_[0]
  int64_t limit_ = 0;
  int64_t pause_ = 0;
  int fd_ = -1;
  int error_ = 0;
  bool past_end_ = true;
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
    if (q_ == qend_) PutSlow(b);
    else *q_++ = static_cast<char8_t>(b);
  }
  void Write(std::string_view bytes);
  // Room for n bytes (n at most kBlock) to be filled and then committed.
  uint8_t* Room(std::size_t n) {
    if (static_cast<std::size_t>(buf_.get() + kBlock - q_) < n) Flush();
    return reinterpret_cast<uint8_t*>(q_);
  }
  void Commit(std::size_t n) {
    q_ += n;
    if (unbuffered_) Flush();
  }
  // Writes out the buffer. After a failure nothing more is written.
  void Flush();
  // Flushes and closes; the errno of the first failure, 0 when all went out.
  int Close();
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  bool is_open() const { return fd_ >= 0; }

 private:
  void PutSlow(uint8_t b);

  std::unique_ptr<char8_t[]> buf_;
  char8_t* q_ = nullptr;
  char8_t* qend_ = nullptr;  // buf_ + kBlock; buf_ when unbuffered
  int fd_ = -1;
  int error_ = 0;
  bool unbuffered_ = false;
};
