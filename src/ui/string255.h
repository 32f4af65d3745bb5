// Length-limited byte strings. Every text, word, name and line of the
// program is one; a value longer than the capacity is cut when assigned.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class BoundedString {
  static_assert(N >= 1 && N <= 255, "capacity must fit the length byte");

 public:
  static constexpr std::size_t kCapacity = N;

  BoundedString() = default;
  BoundedString(std::string_view v) { Assign(v); }
  // The text is measured up to its terminating zero, so the pointer must not be null.
  BoundedString(const char* v) { Assign(v); }
  BoundedString(const std::string& v) { Assign(v); }
  // Takes a string of another capacity and cuts it if it is longer. Copies between equal
  // capacities use the implicit copy constructor.
  template <std::size_t M>
  BoundedString(const BoundedString<M>& o) { Assign(o.view()); }

  template <std::size_t M>
  BoundedString& operator=(const BoundedString<M>& o) {
    Assign(o.view());
    return *this;
  }
  BoundedString& operator=(std::string_view v) {
    Assign(v);
    return *this;
  }
  BoundedString& operator=(const std::string& v) {
    Assign(v);
    return *this;
  }
  BoundedString& operator=(const char* v) {
    Assign(v);
    return *this;
  }

  std::size_t size() const { return len_; }
  std::size_t length() const { return len_; }
  bool empty() const { return len_ == 0; }
  const uint8_t* data() const { return buf_; }
  uint8_t* data() { return buf_; }
  // Points into this object's own buffer: it is valid only while the object lives and is not
  // changed. A view taken from a temporary result dangles once the statement ends.
  std::string_view view() const { return {reinterpret_cast<const char*>(buf_), len_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }

  // 0-based access; callers stay inside the length.
  uint8_t operator[](std::size_t i) const { return buf_[i]; }
  uint8_t& operator[](std::size_t i) { return buf_[i]; }

  // Appends as much as fits.
  BoundedString& operator+=(std::string_view v) {
    // len_ never exceeds N, so the subtraction cannot wrap. Adding 10 bytes to 250 in a String255
    // keeps the first 5 and drops the rest silently.
    std::size_t n = std::min(v.size(), N - len_);
    std::memcpy(buf_ + len_, v.data(), n);
    len_ += n;
    return *this;
  }
  BoundedString& operator+=(char c) { return *this += std::string_view(&c, 1); }
  BoundedString& operator+=(uint8_t c) { return *this += static_cast<char>(c); }
  template <std::size_t M>
  BoundedString& operator+=(const BoundedString<M>& o) { return *this += o.view(); }

  void push_back(uint8_t c) { *this += c; }
  // Growing fills the new bytes and stops at the capacity. Shrinking only lowers the length.
  void resize(std::size_t n, uint8_t fill = ' ') {
    n = std::min(n, N);
    for (std::size_t i = len_; i < n; ++i) buf_[i] = fill;
    len_ = n;
  }
  void clear() { len_ = 0; }

  // Compares through the views, so old bytes left past the length by clear or a shorter value do
  // not count.
  friend bool operator==(const BoundedString& a, std::string_view b) { return a.view() == b; }
  template <std::size_t M>
  friend bool operator==(const BoundedString& a, const BoundedString<M>& b) {
    return a.view() == b.view();
  }

 private:
  // Cuts by bytes: 300 bytes put into a String255 keep the first 255. In UTF-8 text the cut can
  // split a character.
  void Assign(std::string_view v) {
    len_ = std::min(v.size(), N);
    std::memcpy(buf_, v.data(), len_);
  }

  // No terminating zero is kept after the text, so data() must be used together with size().
  uint8_t buf_[N] = {};
  std::size_t len_ = 0;
};

using String255 = BoundedString<255>;

// The result is a String255 whatever the operand sizes, so a sum longer than 255 bytes loses its
// end.
template <std::size_t N, std::size_t M>
String255 operator+(const BoundedString<N>& a, const BoundedString<M>& b) {
  String255 r(a);
  r += b.view();
  return r;
}
template <std::size_t N>
String255 operator+(const BoundedString<N>& a, std::string_view b) {
  String255 r(a);
  r += b;
  return r;
}
template <std::size_t N>
String255 operator+(std::string_view a, const BoundedString<N>& b) {
  String255 r(a);
  r += b.view();
  return r;
}
template <std::size_t N>
String255 operator+(const BoundedString<N>& a, const char* b) {
  return a + std::string_view(b);
}
template <std::size_t N>
String255 operator+(const char* a, const BoundedString<N>& b) {
  return std::string_view(a) + b;
}
