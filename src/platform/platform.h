// The platform library: the text-screen toolkit and DOS services the program
// stands on, over a Linux terminal. It knows nothing of the tutor.
//
//   cells.h, keys.h, clock.h     the 80 x 25 CP437 screen, BIOS key words, the clock
//   backend.h                    what a display and keyboard offer
//   terminal.h, headless.h       the real terminal; scripted input for tests
//   screen.h, windows.h          fast writes, frames, text window; stacked windows
//   menu.h, pick_list.h          pull-down menu; pick list
//   line_editor.h, dir_pick.h    line editor, number entry, yes/no; directory pick list
//   dos.h                        files with pending result codes, directory search
//   printer.h                    the printer LPT1: the spooler, a file or a command
//   cp437.h, letter_case.h       code page 437 text
//   key_decoder.h, renderer.h    terminal input and output, used by the terminal backend
#pragma once

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dir_pick.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/letter_case.h"
#include "platform/line_editor.h"
#include "platform/menu.h"
#include "platform/pick_list.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/windows.h"
