// A student file as the end-to-end tests read it, with their own reader
// rather than the program's: the 1061-byte header, then the first course's
// 21-byte entry and its 33-byte line records; numbers little-endian, texts
// after a length byte. Reads of bytes the file lacks give -1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "support/files.h"

namespace testsupport {

class StoredStudent {
 public:
  struct Record {
    bool found = false;
    bool instructionsSeen = false;
    int lesson = -1, exercise = -1, line = -1;
    int attempts = -1;
    std::string lastDate;
    int lastMistakes = -1, totalMistakes = -1;
    bool completed = false;
  };

  explicit StoredStudent(const std::string& path) : bytes_(ReadBytes(path)) {}

  std::size_t size() const { return bytes_.size(); }
  // Of the first course: its number of lines and the line the student is on.
  int lineCount() const { return int16(kHeaderSize + 9); }
  int currentLine() const { return int16(kHeaderSize + 11); }
  // The first course's record of its nth line (from 1).
  Record record(int n) const { return recordAt(kFirstRecord + kRecordSize * std::size_t(n - 1)); }
  // The first record with these numbers.
  Record recordOf(int lesson, int exercise, int line) const {
    for (std::size_t at = kFirstRecord; at + kRecordSize <= bytes_.size(); at += kRecordSize) {
      Record r = recordAt(at);
      if (r.lesson == lesson && r.exercise == exercise && r.line == line) return r;
    }
    return {};
  }

 private:
  static constexpr std::size_t kHeaderSize = 1061, kEntrySize = 21, kRecordSize = 33;
  static constexpr std::size_t kFirstRecord = kHeaderSize + kEntrySize;

  Record recordAt(std::size_t at) const {
    if (at + kRecordSize > bytes_.size()) return {};
    Record r;
    r.found = true;
    r.instructionsSeen = byte(at) != 0;
    r.lesson = byte(at + 1);
    r.exercise = byte(at + 2);
    r.line = byte(at + 3);
    r.attempts = int16(at + 4);
    const long dateLength = std::min(byte(at + 6), 15);  // the field holds 15 characters
    r.lastDate.assign(bytes_.begin() + long(at) + 7, bytes_.begin() + long(at) + 7 + dateLength);
    r.lastMistakes = int16(at + 22);
    r.totalMistakes = int16(at + 30);
    r.completed = byte(at + 32) != 0;
    return r;
  }
  int byte(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : -1; }
  int int16(std::size_t at) const { return std::int16_t(byte(at) | (byte(at + 1) << 8)); }

  std::vector<std::uint8_t> bytes_;
};

// Today as the student file writes a date: " 3-Apr-92".
inline std::string TodayAsStored() {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%2d-%s-%02d", local.tm_mday, months[local.tm_mon],
                local.tm_year % 100);
  return text;
}

}  // namespace testsupport
