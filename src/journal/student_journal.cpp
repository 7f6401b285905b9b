/*
 * Ties the run journal on disk to the session's student. The journal's path is worked out from the
 * student file's name each time, and an empty path makes both adding and reading return at once. A
 * new record is stamped from the screen's clock and the current exercise line, then encoded and
 * appended as one line; reading feeds the file to a JournalReader that was given the caller's
 * callback. Failures end in the session's message window and are not returned to the caller.
 */
#include "journal/student_journal.h"

#include "system/session.h"

namespace sys {
namespace {

std::string_view KindName(ExerciseKind kind) {
  switch (kind) {
    case KindLines: return run_kind::Lines;
    case KindPlainLines: return run_kind::PlainLines;
    case KindContinuous: return run_kind::Continuous;
    case KindProof: return run_kind::Proof;
  }
  // Reached only by a value outside the four kinds, which is then recorded as lines.
  return run_kind::Lines;
}

void ShowJournalMessage(Session& session, const std::string& text) {
  session.messages.text = text;
  session.messages.fileName = JournalNameFor(session.student.fileName);
  session.messages.show();
}

}  // namespace

std::string StudentJournalPath(const Session& session) {
  if (session.student.fileName.empty()) return {};
  return session.dirs.student + JournalNameFor(session.student.fileName);
}

JournalRun NewJournalRun(const Session& session) {
  JournalRun run;
  platform::Clock& clock = session.screen.clock();
  const platform::Date date = clock.today();
  const platform::TimeOfDay time = clock.timeOfDay();
  run.year = date.year;
  run.month = date.month;
  run.day = date.day;
  run.hour = time.hour;
  run.minute = time.minute;
  run.second = time.second;
  run.course = session.course.name;
  // Without a current line the record still carries time and course; the fields set here keep
  // JournalRun's defaults.
  if (const ExerciseLine* line = session.course.current()) {
    run.line = session.course.currentLine;
    run.lesson = line->lesson;
    run.exercise = line->exercise;
    run.kind = KindName(line->kind);
    run.requiredWpm = line->requiredWpm;
    run.requiredAccuracy = line->requiredAccuracy;
  }
  return run;
}

void AddToJournal(Session& session, const JournalRun& run) {
  const std::string path = StudentJournalPath(session);
  // A student file that opened for reading only keeps nothing of the run;
  // the student was told so once, at log-on.
  if (path.empty() || session.student.readOnly) return;
  // The append has left its error code in the pending I/O result, so only the file name is set
  // here, not a text.
  if (!AppendJournalLine(path, EncodeJournalLine(run))) {
    session.messages.fileName = JournalNameFor(session.student.fileName);
    session.messages.show();
  }
}

JournalReadSummary ReadStudentJournal(Session& session,
                                      const std::function<void(const JournalRun&)>& each) {
  const std::string path = StudentJournalPath(session);
  if (path.empty()) return {};
  JournalReader reader(each);
  const JournalFileState state = ReadJournalFile(path, reader);
  if (state == JournalFileState::Unreadable) {
    // A failure to read is shown every time: it is no damage the next read
    // could pass over.
    session.messages.fileName = JournalNameFor(session.student.fileName);
    session.messages.show();
    return {};
  }
  // A missing journal comes here too, with nothing fed to the reader.
  const JournalReadSummary summary = reader.finish();
  if (summary.damaged > 0 && session.journal.damageShownFor != path) {
    session.journal.damageShownFor = path;
    const std::string count = std::to_string(summary.damaged);
    ShowJournalMessage(session, "Journal damaged from line " +
                                    std::to_string(summary.firstDamagedLine) + ": " + count +
                                    (summary.damaged == 1 ? " line" : " lines") + " passed over");
  }
  return summary;
}

}  // namespace sys
