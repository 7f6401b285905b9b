// Whole files for the tests, read and written as bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// The whole file in one read: the tests read the built program (tens of
// megabytes with its debug information), which a byte-by-byte read in an
// unoptimised test program takes a second over. Empty when it cannot be read.
template <typename Container>
Container ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  in.seekg(0);
  if (size < 0) return Container(std::istreambuf_iterator<char>(in), {});  // not a plain file
  Container bytes(std::size_t(size), 0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  return bytes;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  return ReadWhole<std::vector<std::uint8_t>>(path);
}

// The file's bytes as a string; empty when it cannot be read.
inline std::string ReadText(const std::string& path) { return ReadWhole<std::string>(path); }

// The file's lines without their line ends; empty when it cannot be read.
inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The shipped keyboard layout, as the build puts it into its program folder.
inline std::string ShippedLayoutPath() {
  return std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY";
}

}  // namespace testsupport
