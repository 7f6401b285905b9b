/*
 * Ties the course functions to the session: opening and analysing a course, choosing the current
 * line by number or from the lesson index, and picking files. The text must be opened before it is
 * analysed, since the functions that read it get nothing while textOpen is false. A successful
 * analysis sets the line count that line numbers are then held within. Choosing a line changes
 * course.currentLine, and SelectCurrentLine derives from it the view with the line's numbers,
 * requirements and attempts.
 */
#include "course/course.h"

#include "dos/dos.h"
#include "system/session.h"
#include "system/text_store.h"
#include "widgets/dir_pick.h"
#include "widgets/line_editor.h"
#include "widgets/pick_list.h"

namespace course {

namespace {

// The flag is asked before the slot, so a slot without an open course counts as no text.
const sys::StoredText* courseText(const sys::Session& session) {
  return session.course.textOpen ? session.textStore.get(sys::kCourseTextSlot) : nullptr;
}

void showAnalysisMessage(sys::Session& session, const AnalysisMessage& message) {
  auto& window = session.messages;
  window.text = message.prompt ? session.config.prompt(*message.prompt) : std::string(message.text);
  window.offersExit = false;
  window.show();
}

// A line outside the course is taken as its last line (line 1 of an empty one).
std::uint16_t lineWithinCourse(const sys::CourseState& course, int line) {
  if (line >= 1 && line <= course.lineCount) return std::uint16_t(line);
  return std::uint16_t(course.lineCount >= 1 ? course.lineCount : 1);
}

void keepCurrentLineInCourse(sys::CourseState& course) {
  course.currentLine = lineWithinCourse(course, course.currentLine);
}

platform::KeyReader keysWithHelp(sys::Session& session) {
  // The session is held by reference and must outlive the reader.
  return [&session] { return session.ReadKeyWithHelp(); };
}

}  // namespace

bool IsPlainCourseName(std::string_view name) {
  // The length 2 is given because a view made from the bare literal would end at the NUL and
  // search for "/" alone.
  return !name.empty() && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool OpenCourseText(sys::Session& session, const std::string& name) {
  // Released first, so that a refused name or a failed load leaves no course open rather than the
  // previous one.
  ReleaseCourseText(session);
  // Only the name kept in the session is cut to its capacity; the file is looked up by the full
  // name.
  session.course.name = name.substr(0, sys::kCourseNameCapacity);
  // A name read from a student file is outside input: it only ever names a
  // file inside the course folder.
  if (!IsPlainCourseName(name)) {
    session.messages.text = std::string(kNotACourseName);
    session.messages.fileName = name;
    session.messages.offersExit = false;
    session.messages.show();
    return false;
  }
  std::string path = platform::dos::resolveNoCase(session.dirs.course, name + ".CRS");
  session.course.textOpen = sys::LoadTextFile(session, sys::kCourseTextSlot, path);
  return session.course.textOpen;
}

void ReleaseCourseText(sys::Session& session) {
  sys::ReleaseTextFile(session, sys::kCourseTextSlot);
  // Cleared together with the slot, or courseText would go on asking for a released text.
  session.course.textOpen = false;
}

bool AnalyseCourse(sys::Session& session, int storedLineCount) {
  const sys::StoredText* text = courseText(session);
  if (!text) return false;
  AnalysisResult result = AnalyseCourseText(*text, storedLineCount);
  for (const auto& message : result.messages) showAnalysisMessage(session, message);
  auto& course = session.course;
  // Taken over even after a failed scan, whereas the line count changes only on success. The table
  // can therefore be shorter than lineCount.
  if (result.linesReplaced) course.lines = std::move(result.lines);
  if (!result.ok) return false;
  course.lineCount = result.declaredLineCount;
  // Has to follow the new count, which it uses as the upper bound.
  keepCurrentLineInCourse(course);
  return true;
}

std::string CourseLineText(const sys::Session& session, int n) {
  const sys::StoredText* text = courseText(session);
  return text ? sys::StoredLineText(*text, n) : std::string();
}

// The list is in course order, so position i stands for line i + 1. The student's records are
// preferred to the course table when there are any for a course.
std::vector<LinePosition> SearchPositions(const sys::Session& session) {
  const auto& course = session.course;
  if (session.student.hasCourse()) {
    std::vector<LinePosition> positions;
    for (const auto& record : session.student.current().records)
      positions.push_back({record.lesson, record.exercise, record.lineInExercise});
    return positions;
  }
  // The smaller of the two sizes, because a failed analysis can leave them different. The count is
  // signed, and a negative one would become huge as a size, so it is raised to 0 first.
  std::size_t count =
      std::min<std::size_t>(course.lines.size(), std::size_t(std::max<int>(course.lineCount, 0)));
  return PositionsOf(std::span(course.lines).first(count));
}

void SelectCurrentLine(sys::Session& session) {
  auto& course = session.course;
  // Starts from an empty view, so a line with neither unit nor record shows no values of the line
  // before.
  sys::CurrentView view;
  if (const sys::ExerciseLine* unit = course.current()) {
    view.lesson = unit->lesson;
    view.exercise = unit->exercise;
    view.line = unit->lineInExercise;
    view.requiredWpm = unit->requiredWpm;
    view.requiredAccuracy = unit->requiredAccuracy;
    view.repetitions = unit->repetitions;
  }
  const sys::StudentState& student = session.student;
  // Records count from 0 and lines from 1. A record's numbers replace those of the unit and add
  // the attempts, while the required values still come from the unit.
  if (student.hasCourse() && course.currentLine >= 1 &&
      course.currentLine <= student.current().records.size()) {
    const sys::CourseEntry& entry = student.current();
    course.name = entry.name;
    const auto& record = entry.records[course.currentLine - 1];
    view.lesson = record.lesson;
    view.exercise = record.exercise;
    view.line = record.lineInExercise;
    view.attempts = record.attempts;
  }
  course.view = view;
}

void GoToLine(sys::Session& session, int line) {
  // Held within the course first, so that the view is built for the line really chosen.
  session.course.currentLine = lineWithinCourse(session.course, line);
  SelectCurrentLine(session);
}

void PriorLine(sys::Session& session) { PriorLine(session.course); }
void NextLine(sys::Session& session) { NextLine(session.course); }
void FirstLine(sys::Session& session) { FirstLine(session.course); }
void LastLine(sys::Session& session) { LastLine(session.course); }

void ChangeExercise(sys::Session& session) {
  using namespace sys::colour;
  const auto& config = session.config;
  platform::WindowSpec spec;
  spec.rect = {3, 3, 47, 7};
  spec.header = config.prompt(sys::Prompt::ChangeExercise);
  spec.windowAttr = config.colour(GoToLesson, Window);
  spec.frameAttr = config.colour(GoToLesson, Border);
  spec.headerAttr = config.colour(GoToLesson, Title);
  platform::Window* window = session.windows.create(spec);
  if (!window) return;
  if (!session.windows.display(*window)) {
    // A window that was created but could not be displayed still has to be given up. The cursor
    // has not been changed yet, so nothing else needs undoing.
    session.windows.dispose(*window);
    return;
  }
  auto& screen = session.screen;
  screen.setCursorShape(platform::CursorShape::Normal);
  const platform::Rect inside = window->inside();

  platform::LineEditor editor(screen);
  editor.input.keyReader = keysWithHelp(session);
  auto readNumber = [&](const NumberRequest& request) -> std::optional<int> {
    platform::LineEditSpec field;
    // The request counts its rows from 1 inside the frame, so row 1 is inside.y1.
    field.row = inside.y1 + request.row - 1;
    field.col = inside.x1;
    field.prompt = request.prompt;
    field.width = 5;
    field.promptAttr = config.colour(GoToLesson, go_to_lesson_slot::Prompt);
    field.fieldAttr = config.colour(GoToLesson, go_to_lesson_slot::Entry);
    field.cursorAtEnd = false;
    field.clearOnFirstChar = true;  // a digit typed first replaces the offered number
    long value = request.initial;
    // An entry that is not accepted is passed on as no number, which is different from returning
    // the offered one.
    if (!editor.readInteger(field, value, request.low, request.high).accepted())
      return std::nullopt;
    return int(value);
  };
  GoToPrompts prompts{config.prompt(sys::Prompt::EnterLessonNumber),
                      config.prompt(sys::Prompt::EnterExerciseNumber),
                      config.prompt(sys::Prompt::EnterLineNumber)};
  ChooseByNumbers(session.course, SearchPositions(session), prompts, readNumber);

  session.windows.dispose(*window);
  // Undoes the visible cursor set above for typing.
  screen.setCursorShape(platform::CursorShape::Hidden);
}

namespace {

// The frame of the exercise window with the index's key legend centred on
// its bottom line.
void showIndexLegend(sys::Session& session) {
  platform::Window* exercise = session.main.exercise;
  // Without an exercise window on the screen there is no frame to carry the legend.
  if (!exercise || !exercise->displayed()) return;
  std::string header = exercise->spec().header;
  // The title is taken off just for this drawing and put back at once, so the frame appears
  // without it now and later drawings have it again.
  exercise->setHeader({});
  session.windows.drawFrame(*exercise);
  exercise->setHeader(std::move(header));
  const platform::Rect& r = exercise->rect();
  const std::string& legend = session.config.prompt(sys::Prompt::LeaveOrSelectWithPaging);
  // In a window 80 wide, a legend of 30 characters starts 25 columns in. One wider than the window
  // starts at its left edge and is cut.
  int col = r.x1 + std::max(0, (r.width() - int(legend.size())) / 2);
  session.screen.writeString(r.y2, col, legend.substr(0, std::size_t(r.width())),
                             session.config.colour(sys::colour::LessonIndex, sys::colour::Select));
}

}  // namespace

void ChooseFromLessonIndex(sys::Session& session) {
  using namespace sys::colour;
  // The list reads its entries through this reference, so the index must not be rebuilt while the
  // list runs.
  const auto& index = session.course.lessonIndex;
  const auto& config = session.config;
  const int count = int(index.entries.size());
  const int width = std::clamp(index.longest, 25, platform::kScreenCols - 5);
  platform::PickWindowSpec spec;
  // The frame takes two rows and two columns: 6 entries give rows 3 to 10 with 6 inside. Above 10
  // entries the bottom stays at row 14 and the list scrolls.
  spec.rect = {4, 3, width + 5, count > 10 ? 14 : count + 4};
  spec.header = config.prompt(sys::Prompt::LessonsAndExercises);
  spec.colours.normal = config.colour(LessonIndex, Window);
  spec.colours.frame = config.colour(LessonIndex, Border);
  spec.colours.header = config.colour(LessonIndex, Title);
  spec.colours.selected = config.colour(LessonIndex, Select);
  spec.colours.altNormal = spec.colours.normal;
  spec.colours.altSelected = spec.colours.selected;

  showIndexLegend(session);
  platform::PickList list(session.screen, session.windows, count,
                          [&index](int item) { return index.entries[std::size_t(item - 1)]; });
  list.input.keyReader = keysWithHelp(session);
  platform::PickResult picked = list.runInWindow(spec, 1);
  // Leaving by another key keeps the current line. The range test also covers an empty index,
  // where there is no entry to look up.
  if (picked.key != platform::key::Return || picked.current < 1 || picked.current > count) return;

  IndexTarget target = TargetOfEntry(index.entries[std::size_t(picked.current - 1)]);
  auto positions = SearchPositions(session);
  // An entry without a matching line changes nothing. Only currentLine is set here; the view
  // follows when SelectCurrentLine runs.
  if (auto found = FindLine(positions, target.lesson, target.exercise, 1, int(positions.size())))
    session.course.currentLine = std::uint16_t(found->index);
}

void BuildLessonIndex(sys::Session& session) {
  const sys::StoredText* text = courseText(session);
  // Without a text the index is emptied, so entries of an earlier course do not stay on offer.
  session.course.lessonIndex = text ? BuildLessonIndex(*text) : sys::LessonIndex{};
}

std::optional<std::string> PickFileName(sys::Session& session, const std::string& folder,
                                        const std::string& mask,
                                        std::vector<platform::KeyWord> exitKeys) {
  auto colour = [&](int slot) { return session.config.colour(sys::colour::DirectoryPick, slot); };
  platform::DirPickSpec spec;
  spec.colours.header = colour(sys::colour::Title);
  spec.colours.normal = colour(sys::colour::Window);
  spec.colours.frame = colour(sys::colour::Border);
  spec.colours.selected = colour(sys::colour::Select);
  spec.colours.altNormal = colour(sys::colour::directory_pick_slot::AltNormal);
  spec.colours.altSelected = colour(sys::colour::directory_pick_slot::AltHilite);
  spec.exitKeys = std::move(exitKeys);
  platform::InputHooks input;
  sys::InstallInputHooks(session, input);
  auto result =
      platform::pickFromDirectory(session.screen, session.windows, folder + mask, spec, input);
  // Escaping and finding no file are ordinary endings and set no message code, but they still
  // return nothing below.
  const bool failed = result.error != 0 && result.error != platform::kDirPickEscaped &&
                      result.error != platform::dos::code::NoMoreFiles;
  if (failed) session.messages.code = std::int16_t(result.error);
  session.messages.report({platform::dos::code::NoMoreFiles});
  if (result.error != 0) return std::nullopt;
  return platform::dos::nameOf(result.path);
}

void EndProgramClearingScreen(sys::Session& session) {
  auto& screen = session.screen;
  screen.writeToCopy(false);
  screen.setCursorShape(platform::CursorShape::Normal);
  // The window is widened to the full screen first, because clearing affects only the current
  // window.
  screen.setWindow(platform::kFullScreen);
  screen.clearWindow();
  session.endProgram(0);
}

}  // namespace course
