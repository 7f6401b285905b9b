// The system library: the run's state and the services every subsystem uses.
//
//   session.h              the one place for what the run keeps: screen, windows,
//                          configuration, directories, loop flags, course, student
//   configuration.h        the configuration block: prompts, settings, colours,
//                          shift tables (configuration_block.h, settings_image.h)
//   message_window.h       the one pop-up for errors and notices, and the error texts
//   exit_status.h          the exit status of the modes that print instead of drawing
//   calendar.h             month and day names, the long and short dates
//   memory.h               memory-request failures and TryGetMemory
//   report_printer.h       the printer "LPT1" with pages, for the printed reports
//   text_store.h           text files of up to 65520 bytes held by line in numbered slots
//   typing_speed.h         words per minute and accuracy from raw counts
//   stopwatch.h            the exercise stopwatch (across midnight) and the error beep
//   course_model.h, student_model.h, keyboard_model.h, text_slots.h, ...
//                          the records of the rooms' groups, here because the
//                          session holds them; session.h names each one's writer
#pragma once

#include "system/calendar.h"
#include "system/configuration.h"
#include "system/exit_status.h"
#include "system/memory.h"
#include "system/message_window.h"
#include "system/report_printer.h"
#include "system/session.h"
#include "system/stopwatch.h"
#include "system/text_store.h"
#include "system/typing_speed.h"
