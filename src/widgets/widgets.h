// The widget toolkit, the top of the platform's three (widgets -> terminal ->
// dos): the text-screen toolkit's windows and dialogs, drawn on the terminal
// library's screen. It knows nothing of the tutor.
//
//   windows.h             stacked windows that give back what they covered
//   menu.h                the pull-down menu
//   pick_list.h           a pick list
//   line_editor.h         line editor, number entry, yes/no
//   dir_pick.h            a pick list of a directory's files
//   shortened_path.h      a path shown in a narrow room: its end, after "..."
#pragma once

#include "widgets/dir_pick.h"
#include "widgets/line_editor.h"
#include "widgets/menu.h"
#include "widgets/pick_list.h"
#include "widgets/shortened_path.h"
#include "widgets/windows.h"
