// Little-endian fields read from and written to a byte span in order, as the
// program's files lay them out. Strings are a length byte and `capacity`
// characters; the bytes past the length are written as zeros, and a length
// byte beyond the capacity is read as the capacity. Callers check that the
// span holds the fields before reading or writing them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sys {

class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::uint8_t> out) : out_(out) {}
  void u8(std::uint8_t v) { out_[at_++] = v; }
  void flag(bool v) { u8(v ? 1 : 0); }
  void u16(std::uint16_t v) {
    u8(std::uint8_t(v));
    u8(std::uint8_t(v >> 8));
  }
  void i16(std::int16_t v) { u16(std::uint16_t(v)); }
  void i32(std::int32_t v) {
    auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) u8(std::uint8_t(u >> (8 * i)));
  }
  void str(std::string_view s, std::size_t capacity) {
    std::size_t n = std::min(s.size(), capacity);
    u8(std::uint8_t(n));
    for (std::size_t i = 0; i < capacity; ++i) u8(i < n ? std::uint8_t(s[i]) : 0);
  }
  void bytes(std::span<const std::uint8_t> b) {
    std::copy(b.begin(), b.end(), out_.begin() + std::ptrdiff_t(at_));
    at_ += b.size();
  }
  void skip(std::size_t n) { at_ += n; }
  std::size_t position() const { return at_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t at_ = 0;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint8_t u8() { return in_[at_++]; }
  bool flag() { return u8() != 0; }
  std::uint16_t u16() {
    std::uint16_t lo = u8();
    return std::uint16_t(lo | (u8() << 8));
  }
  std::int16_t i16() { return std::int16_t(u16()); }
  std::int32_t i32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(u8()) << (8 * i);
    return std::int32_t(v);
  }
  std::string str(std::size_t capacity) {
    std::size_t n = std::min<std::size_t>(u8(), capacity);
    std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
    at_ += capacity;
    return s;
  }
  void bytes(std::span<std::uint8_t> out) {
    std::copy_n(in_.begin() + std::ptrdiff_t(at_), out.size(), out.begin());
    at_ += out.size();
  }
  void skip(std::size_t n) { at_ += n; }
  std::size_t position() const { return at_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

}  // namespace sys
