#include "course_import/course_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "course_import/text_mapping.h"
#include "dos/cp437.h"
#include "dos/dos.h"

namespace course_import {

namespace {

bool IsAsciiAlnum(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string Reason(int error) { return std::strerror(error); }

// A committed file beside its path under a temporary name, held open and
// locked until it has its name: a tutor or help compile starting in the same
// folder sweeps away a temporary file only once its lock is free.
struct Written {
  std::string temporary;  // empty when writing failed
  int fd = -1;
};

// Writes the bytes into a new, locked file beside `path` and commits them;
// the reason in `why` when that fails.
Written WriteBeside(const std::string& path, std::string_view bytes, std::string& why) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = platform::dos::temporaryNameFor(path, attempt);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      why = Reason(errno);
      return {};
    }
    int error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    std::size_t done = 0;
    while (done < bytes.size() && error == 0) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += std::size_t(n);
      else if (n < 0 && errno != EINTR) error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) return {temporary, fd};
    ::unlink(temporary.c_str());
    ::close(fd);
    why = Reason(error);
    return {};
  }
  why = "no free name for a temporary file";
  return {};
}

// Gives the committed file its name: over an old one only when `replace`,
// else only where the name is free at that moment. Closes the file.
bool GiveName(const Written& written, const std::string& path, bool replace, std::string& why) {
  const std::string& temporary = written.temporary;
  bool named = false;
  if (replace) {
    named = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!named) why = Reason(errno);
  } else if (::link(temporary.c_str(), path.c_str()) == 0) {
    named = true;
    ::unlink(temporary.c_str());
  } else if (errno == EEXIST) {
    why = "the file exists; give --force to replace it";
  } else if ((errno == EPERM || errno == ENOTSUP || errno == ENOSYS) &&
             ::access(path.c_str(), F_OK) != 0 && ::rename(temporary.c_str(), path.c_str()) == 0) {
    named = true;  // a file system without links
  } else {
    why = Reason(errno);
  }
  if (!named) ::unlink(temporary.c_str());
  ::close(written.fd);  // the bytes are committed already
  return named;
}

// Removes the temporary files from `from` on, which get no name.
void ForgetWritten(const std::vector<Written>& written, std::size_t from) {
  for (std::size_t i = from; i < written.size(); ++i) {
    ::unlink(written[i].temporary.c_str());
    ::close(written[i].fd);
  }
}

}  // namespace

std::string CourseBaseName(std::string_view path) {
  std::string name = platform::dos::nameOf(path);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
    name.resize(dot);
  std::string base;
  for (char32_t c : DecodeText(name, OlderEncoding::Latin1).text) {
    if (base.size() >= kMaxBaseName) break;
    if (IsAsciiAlnum(c)) {
      base.push_back(Upper(char(c)));
      continue;
    }
    for (char letter : platform::latinBaseLetters(c))
      if (base.size() < kMaxBaseName) base.push_back(Upper(letter));
  }
  return base.empty() ? "COURSE" : base;
}

bool IsCourseBaseName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBaseName) return false;
  for (char c : name)
    if (!IsAsciiAlnum(char32_t(std::uint8_t(c)))) return false;
  return true;
}

std::vector<std::string> PartNames(std::string_view base, int parts) {
  std::vector<std::string> names;
  std::string upper(base);
  for (char& c : upper) c = Upper(c);
  for (int k = 1; k <= parts; ++k) names.push_back(upper + std::to_string(k));
  return names;
}

WriteResult WriteCourseFiles(const std::string& folderGiven, const std::vector<CourseFile>& files,
                             bool replace) {
  WriteResult result;
  std::string folder = folderGiven.empty() ? "./" : folderGiven;
  if (folder.back() != '/') folder += '/';
  if (const int error = platform::dos::makeDirectories(folder); error != 0) {
    result.failure = folderGiven + ": " + Reason(error);
    return result;
  }
  std::vector<std::string> paths;
  for (const CourseFile& file : files) {
    const std::string fileName = file.name + ".CRS";
    const std::optional<std::string> existing = platform::dos::findNoCase(folder, fileName);
    if (existing && !replace) {
      result.failure = *existing + ": the course exists; give --force to replace it";
      return result;
    }
    paths.push_back(existing ? *existing : folder + fileName);
  }
  // Every part is written before any gets its name, so that a write that
  // fails (a full disk) leaves the courses already there as they were.
  std::vector<Written> written;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string why;
    written.push_back(WriteBeside(paths[i], files[i].text, why));
    if (written.back().temporary.empty()) {
      result.failure = paths[i] + ": " + why;
      written.pop_back();
      ForgetWritten(written, 0);
      return result;
    }
  }
  std::vector<std::string> made;  // new names, removed again after a failure
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string why;
    const bool isNew = ::access(paths[i].c_str(), F_OK) != 0;
    if (!GiveName(written[i], paths[i], replace, why)) {
      result.failure = paths[i] + ": " + why;
      ForgetWritten(written, i + 1);
      for (const std::string& path : made) ::unlink(path.c_str());
      return result;
    }
    if (isNew) made.push_back(paths[i]);
  }
  result.ok = true;
  result.paths = std::move(paths);
  return result;
}

}  // namespace course_import
