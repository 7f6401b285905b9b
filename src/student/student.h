// The student library: the student files, who is logged on, and what the
// files say of the students.
//
//   student_codec.h       the student file's bytes: encode and decode
//   student_file.h        the logged-on student's file: open, lock, save; the
//                         records of the current course as runs change them
//   student_names.h       names as kept and shown, file names, the supervisor
//   log_on.h              the log-on dialogs and the list of students
//   course_change.h       "New Course (F5)": the switch of the student's course
//   statistics.h          the figures of the student's lines, for the screens
//                         and the printed report
//   class_report.h        --report: one row per student and course of a folder
//
// It stands on the course library (a student file keeps its place in a
// course) and the system.
#pragma once

#include "student/class_report.h"
#include "student/course_change.h"
#include "student/log_on.h"
#include "student/statistics.h"
#include "student/student_codec.h"
#include "student/student_file.h"
#include "student/student_names.h"
