// Fuzz target: any bytes as a GNU Typist lesson file and as a plain text,
// made into courses; every part made must pass the course checks, and a text
// no course is made of must say why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "course_import/plain_text.h"
#include "course_import/typist_script.h"

namespace {

void CheckParts(const std::vector<course_import::DraftLesson>& lessons) {
  const course_import::PartsOutcome outcome = course_import::SplitIntoParts(lessons, {});
  if (outcome.parts.empty() != !outcome.failure.empty() && !lessons.empty()) __builtin_trap();
  for (const course_import::CoursePart& part : outcome.parts)
    if (course_import::CheckCourseText(part.text)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256 * 1024) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  using course_import::OlderEncoding;
  {
    const auto lines =
        course_import::SplitLines(course_import::DecodeText(bytes, OlderEncoding::Latin1).text);
    const course_import::TypistScript script = course_import::ReadTypistScript(lines);
    if (script.faultLine == 0) {
      course_import::Cp437Writer writer;
      CheckParts(course_import::ConvertTypistScript(script, writer, "FUZZ").lessons);
    } else if (script.fault.empty()) {
      __builtin_trap();
    }
  }
  const auto lines =
      course_import::SplitLines(course_import::DecodeText(bytes, OlderEncoding::Cp437).text);
  course_import::Cp437Writer writer;
  CheckParts(course_import::ConvertPlainText(lines, writer).lessons);
  return 0;
}
