#include "keyboard/layout_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "keyboard/key_map.h"
#include "platform/dos.h"

namespace keyboard {

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The path of the entry of directory whose name equals name without regard
// to case; the path as asked for when there is none (opening it then fails).
std::string findWithoutCase(const std::string& directory, const std::string& name) {
  const std::string asked = directory + name;
  if (exists(asked) || name.find('/') != std::string::npos) return asked;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return asked;
  std::string found = asked;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = directory + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

LayoutFileRead ReadLayoutFile(const std::string& directory, const std::string& name) {
  LayoutFileRead result;
  result.path = directory + name;
  const std::string path = findWithoutCase(directory, name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.openError = platform::dos::errnoToDos(errno);
    return result;
  }
  result.bytes.resize(kLayoutBytes);
  std::size_t got = 0;
  while (got < kLayoutBytes) {
    const ssize_t n = ::read(fd, result.bytes.data() + got, kLayoutBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.readError = platform::dos::errnoToDos(errno);
      break;
    }
    if (n == 0) break;  // a short file is read as far as it goes
    got += std::size_t(n);
  }
  result.bytes.resize(got);
  if (::close(fd) != 0) result.closeError = platform::dos::errnoToDos(errno);
  return result;
}

}  // namespace keyboard
