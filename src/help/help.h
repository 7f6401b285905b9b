// The help subsystem: the help compiler (help source to compiled help file),
// the compiled file's reader, the help viewer, and help in the running tutor
// (F1 on the current context, the index of topics, Make Help File).
#pragma once

#include "help/context_help.h"
#include "help/help_compiler.h"
#include "help/help_file.h"
#include "help/help_viewer.h"
