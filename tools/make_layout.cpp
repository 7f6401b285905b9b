// make_layout: builds a keyboard layout file (a 12-row text-screen image of
// 80 cells, character then attribute) from its readable source: a picture in
// UTF-8 and an attribute map with one letter per cell.
//
//   make_layout PICTURE.txt ATTRIBUTES.attr OUTPUT.KEY
//
// The attribute map starts with legend lines "X HH description" (a letter and
// a hexadecimal attribute; lines starting with '#' are comments), then a line
// "map" and the 12 rows of letters.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dos/cp437.h"

namespace {

// The finished image is therefore 12 * 80 * 2 = 1920 bytes.
constexpr int kRows = 12, kCols = 80;

// Thrown by the readers and the writer with the whole message in it; main prints it and turns it
// into exit code 1.
struct Failure {
  std::string text;
};

// Takes both LF and CR LF line ends. A newline at the very end adds no line, but an empty line
// after it does, and the row counts checked by the callers include it.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot open " + path};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Every code page 437 character by its UTF-8 text; a blank is code 32.
std::map<std::string, std::uint8_t> Cp437ByUtf8() {
  std::map<std::string, std::uint8_t> codes;
  // Code 0 is left out, and emplace keeps the entry already there, so of two codes with the same
  // text the lower one would be used.
  for (int c = 1; c < 256; ++c)
    codes.emplace(platform::cp437ToUtf8(std::uint8_t(c)), std::uint8_t(c));
  return codes;
}

// Reads the sequence length from the top bits of the first byte: 0xE2 >> 4 is 0xE, so 3 bytes. A
// continuation byte such as 0x94 fits no case and gives 0.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

std::vector<std::uint8_t> PictureRow(const std::string& line, int row,
                                     const std::map<std::string, std::uint8_t>& codes) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = Utf8Length((unsigned char)line[i]);
    // A length of 0 must stop here, as the loop would never advance; the second test catches a
    // character cut off by the end of the line.
    if (n == 0 || i + n > line.size())
      throw Failure{"picture row " + std::to_string(row) + ": bad UTF-8"};
    const std::string ch = line.substr(i, n);
    const auto found = codes.find(ch);
    if (found == codes.end())
      throw Failure{"picture row " + std::to_string(row) + ": \"" + ch +
                    "\" is no code page 437 character"};
    out.push_back(found->second);
    i += n;
  }
  // Counts characters, not bytes: 80 box-drawing characters take 240 bytes and still make one row.
  // Short rows are refused, not padded, so trailing blanks matter.
  if (out.size() != std::size_t(kCols))
    throw Failure{"picture row " + std::to_string(row) + " has " + std::to_string(out.size()) +
                  " cells, not 80"};
  return out;
}

std::vector<std::vector<std::uint8_t>> ReadPicture(const std::string& path) {
  const std::vector<std::string> lines = ReadLines(path);
  if (lines.size() != std::size_t(kRows))
    throw Failure{path + " has " + std::to_string(lines.size()) + " rows, not 12"};
  const auto codes = Cp437ByUtf8();
  std::vector<std::vector<std::uint8_t>> rows;
  for (int r = 0; r < kRows; ++r) rows.push_back(PictureRow(lines[r], r + 1, codes));
  return rows;
}

std::vector<std::vector<std::uint8_t>> ReadAttributes(const std::string& path) {
  const std::vector<std::string> lines = ReadLines(path);
  std::map<char, std::uint8_t> legend;
  std::size_t i = 0;
  // Leaves i on the "map" line, from which the rows are counted below. The line must match
  // exactly; with a blank after it, it is read as a legend line and refused.
  for (; i < lines.size() && lines[i] != "map"; ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string letter, hex;
    fields >> letter >> hex;
    // Exactly two hexadecimal digits get through, so stoi below can't throw and its value fits a
    // byte.
    if (letter.size() != 1 || hex.size() != 2 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw Failure{path + " line " + std::to_string(i + 1) + ": expected \"X HH description\""};
    // A letter defined twice keeps its last attribute.
    legend[letter[0]] = std::uint8_t(std::stoi(hex, nullptr, 16));
  }
  // Has to come before the row count: with i at the end, the unsigned subtraction would wrap round
  // to a huge number.
  if (i == lines.size()) throw Failure{path + ": no \"map\" line"};
  if (lines.size() - i - 1 != std::size_t(kRows))
    throw Failure{path + ": the map has " + std::to_string(lines.size() - i - 1) + " rows, not 12"};
  std::vector<std::vector<std::uint8_t>> rows;
  for (int r = 0; r < kRows; ++r) {
    const std::string& line = lines[i + 1 + r];
    if (line.size() != std::size_t(kCols))
      throw Failure{path + ": map row " + std::to_string(r + 1) + " is not 80 letters"};
    std::vector<std::uint8_t> attrs;
    for (char letter : line) {
      // Uses find rather than [], which would quietly give an unknown letter attribute 0.
      const auto found = legend.find(letter);
      if (found == legend.end())
        throw Failure{path + ": map row " + std::to_string(r + 1) + ": letter '" +
                      std::string(1, letter) + "' is not in the legend"};
      attrs.push_back(found->second);
    }
    rows.push_back(attrs);
  }
  return rows;
}

void WriteImage(const std::string& path, const std::vector<std::vector<std::uint8_t>>& chars,
                const std::vector<std::vector<std::uint8_t>>& attrs) {
  std::string image;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // Counting from 0, the cell at row r and column c starts at byte 2 * (80 * r + c): row 1,
      // column 2 is at 164.
      image.push_back(char(chars[r][c]));
      image.push_back(char(attrs[r][c]));
    }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The flush belongs to the check, because some write errors show only when buffered data goes
  // out.
  if (!out.write(image.data(), std::streamsize(image.size())) || !out.flush())
    throw Failure{"cannot write " + path};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_layout PICTURE.txt ATTRIBUTES.attr OUTPUT.KEY\n");
    return 2;
  }
  try {
    // Both sources are read and checked before WriteImage starts, so a bad source never leaves a
    // half-written output. Which one is read first is up to the compiler.
    WriteImage(argv[3], ReadPicture(argv[1]), ReadAttributes(argv[2]));
  } catch (const Failure& failure) {
    std::fprintf(stderr, "make_layout: %s\n", failure.text.c_str());
    // Runs after a failure in reading too, so an output from an earlier run is removed and can't
    // be taken for the new one. The stream in WriteImage is already closed by then.
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
