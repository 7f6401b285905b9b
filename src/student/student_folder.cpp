#include "student/student_folder.h"

#include <cstdint>
#include <span>
#include <vector>

#include "dos/dos.h"
#include "dos/whole_file.h"
#include "system/message_window.h"

namespace course {
namespace {

namespace dos = platform::dos;

// Why a file is left out; "" when it was read and is sound.
std::string ReadSound(FolderStudentFile& file) {
  const dos::FileStart start = dos::readFileStart(file.path, std::size_t(kMaxStudentFileSize));
  if (start.outcome == dos::FileStart::Outcome::NotRegular) return "not a regular file";
  if (start.outcome != dos::FileStart::Outcome::Read) return sys::ErrorText(dos::takeIoResult());
  file.contents = ParseStudentFile(
      std::span(reinterpret_cast<const std::uint8_t*>(start.bytes.data()), start.bytes.size()));
  if (file.contents.damage != StudentFileDamage::None) return DamageText(file.contents.damage);
  return "";
}

}  // namespace

int VisitStudentFolder(const std::string& folder, platform::TextOut& errors,
                       const std::function<void(const FolderStudentFile&)>& visit) {
  std::string listed = folder.empty() ? "./" : folder;
  if (listed.back() != '/') listed += '/';
  if (!dos::isDirectory(listed)) {
    errors << "fingerly: --report: " << folder << ": not a folder\n";
    return 2;
  }
  const std::vector<dos::FoundEntry> entries = dos::findFiles(listed + "*.FGR");
  // A search that ends with no more files is no error; any other end means
  // the folder could not be listed.
  if (const int end = dos::takeDosError(); end != 0 && end != dos::code::NoMoreFiles) {
    errors << "fingerly: --report: " << folder << ": the folder cannot be read\n";
    return 1;
  }
  for (const dos::FoundEntry& entry : entries) {
    if (entry.isDirectory) continue;
    FolderStudentFile file{listed + entry.name, entry.name, {}};
    if (const std::string why = ReadSound(file); !why.empty())
      errors << "fingerly: " << file.path << ": " << why << ", skipped\n";
    else visit(file);
  }
  return 0;
}

}  // namespace course
