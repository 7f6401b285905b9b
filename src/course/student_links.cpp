/*
 * Joins the student-file code to the loaded course, the settings and the screen, all reached
 * through the session passed in. The course calls go straight on to the course module. A new entry
 * copies its line count and line numbers from the course held in the session, so a course must be
 * loaded first. Settings travel from the configuration into the student header.
 */
#include "course/student_links.h"

#include "course/course.h"
#include "course/student_names.h"
#include "platform/dir_pick.h"
#include "platform/dos.h"

namespace course {

bool LoadCourseText(sys::Session& session, const std::string& name) {
  return OpenCourseText(session, name);
}
bool AnalyseLoadedCourse(sys::Session& session, int storedLineCount) {
  return AnalyseCourse(session, storedLineCount);
}
void ReleaseLoadedCourse(sys::Session& session) { ReleaseCourseText(session); }
void RebuildLessonIndex(sys::Session& session) { BuildLessonIndex(session); }

int CourseLineCount(const sys::Session& session) { return session.course.lineCount; }

LineNumbers CourseLineNumbers(const sys::Session& session, int line) {
  // Lines count from 1, the container from 0: line must lie between 1 and the course's line count,
  // as 0 would wrap to a huge index.
  const auto& l = session.course.lines[std::size_t(line - 1)];
  return {l.lesson, l.exercise, l.lineInExercise};
}

std::string CourseNameOf(const std::string& courseFile) {
  std::string name = UpperCaseCp437(TrimControls(courseFile));
  // Upper-casing comes first so that "intro.crs" matches too and gives "INTRO"; the cut to the
  // capacity comes last, so the extension takes up none of it.
  if (name.size() >= 4 && name.ends_with(".CRS")) name.resize(name.size() - 4);
  return name.substr(0, sys::kCourseNameCapacity);
}

sys::CourseEntry NewCourseEntry(const sys::Session& session, const std::string& name,
                                std::int32_t position) {
  sys::CourseEntry entry;
  entry.name = name.substr(0, sys::kCourseNameCapacity);
  entry.lineCount = std::int16_t(CourseLineCount(session));
  entry.savedLine = 1;
  entry.filePosition = position;
  entry.records.resize(std::size_t(entry.lineCount));
  for (int i = 1; i <= entry.lineCount; ++i) {
    auto numbers = CourseLineNumbers(session, i);
    auto& rec = entry.records[std::size_t(i - 1)];
    rec.lesson = numbers.lesson;
    rec.exercise = numbers.exercise;
    rec.lineInExercise = numbers.lineInExercise;
  }
  return entry;
}

std::optional<std::string> PickFileName(sys::Session& session, const std::string& folder,
                                        const std::string& mask) {
  auto colour = [&](int slot) { return session.config.colour(sys::colour::DirectoryPick, slot); };
  platform::DirPickSpec spec;
  spec.colours.header = colour(sys::colour::Title);
  spec.colours.normal = colour(sys::colour::Window);
  spec.colours.frame = colour(sys::colour::Border);
  spec.colours.selected = colour(sys::colour::Select);
  spec.colours.altNormal = colour(sys::colour::directory_pick_slot::AltNormal);
  spec.colours.altSelected = colour(sys::colour::directory_pick_slot::AltHilite);
  platform::InputHooks input;
  InstallInputHooks(session, input);
  auto result = platform::pickFromDirectory(session.screen, session.windows, folder + mask, spec,
                                            input);
  // ESC and a search without matches are ordinary endings: they set no message code here, but
  // still return nothing below.
  const bool failed = result.error != 0 && result.error != platform::kDirPickEscaped &&
                      result.error != platform::dos::code::NoMoreFiles;
  if (failed) session.messages.code = std::int16_t(result.error);
  session.messages.report({platform::dos::code::NoMoreFiles});
  if (result.error != 0) return std::nullopt;
  return platform::dos::nameOf(result.path);
}

std::array<std::uint8_t, sys::kSettingsImageSize> CurrentSettingsImage(const sys::Session& session) {
  std::array<std::uint8_t, sys::kSettingsImageSize> image{};
  auto current = session.config.settingsImage();
  std::copy(current.begin(), current.end(), image.begin());
  return image;
}

void CopySettingsIntoHeader(sys::Session& session) {
  auto& settings = session.student.header.settings;
  if (session.config.colourScreen()) session.config.storeWorkingColours();
  auto current = session.config.settingsImage();
  // On monochrome the copy starts past the colour table, so the header keeps the colours it holds;
  // on colour screens it starts at 0, after the working colours are stored.
  auto from = session.config.colourScreen() ? 0 : sys::kColourTableSize;
  std::copy(current.begin() + std::ptrdiff_t(from), current.end(),
            settings.begin() + std::ptrdiff_t(from));
}

void InstallInputHooks(sys::Session& session, platform::InputHooks& hooks) {
  // The reader captures the session by reference, so the session must outlive the hooks.
  hooks.keyReader = [&session] { return session.ReadKeyWithHelp(); };
}

void EndProgramClearingScreen(sys::Session& session) {
  auto& screen = session.screen;
  screen.writeToCopy(false);
  screen.setCursorShape(platform::CursorShape::Normal);
  // Set before the clearing, which acts on the current window.
  screen.setWindow(platform::kFullScreen);
  screen.clearWindow();
  session.endProgram(0);
}

}  // namespace course
