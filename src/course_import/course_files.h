// The names and files of made courses: a name of at most 8 letters and
// digits, as the student file keeps it, made of a base and the part number
// (NAME1.CRS, NAME2.CRS, ...), and all parts written or none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace course_import {

// The base is at most this long, so that a part number up to 99 fits.
inline constexpr std::size_t kMaxBaseName = 6;
inline constexpr int kMaxParts = 99;

// The base name of the courses made from a file: the first letters and
// digits of its name (accented letters by their base letters), in capitals;
// "COURSE" when it has none.
std::string CourseBaseName(std::string_view path);
// Whether a name given for the courses is a base name: 1 to 6 ASCII letters
// or digits.
bool IsCourseBaseName(std::string_view name);
// NAME1 to NAMEn.
std::vector<std::string> PartNames(std::string_view base, int parts);

struct CourseFile {
  std::string name;  // without ".CRS"
  std::string text;
};

struct WriteResult {
  bool ok = false;
  std::vector<std::string> paths;  // as written
  std::string failure;  // the path and the reason
};

// Writes NAME.CRS for each file into the folder (made when missing). Unless
// `replace`, a course file of any of the names (in any case) already there
// stops everything before a byte is written. Every file is written beside
// its name and committed before any is given its name, so a failed write
// changes no course; after a failure in naming them the files this call
// made are removed again.
WriteResult WriteCourseFiles(const std::string& folder, const std::vector<CourseFile>& files,
                             bool replace);

}  // namespace course_import
