// The configuration library: the dialogs and commands that change the
// configuration block and the student's settings.
//
//   basic_defaults.h     the Basic Defaults dialog and its value box
//   colours.h            the Colour Configuration Table and the colour picker
//   key_labels.h         Modify Keys, Display Shifted Keys, Test Special Keys
//   translate_prompts.h  Translate Prompts over the whole prompt table
//   program_file.h       Save to Fingerly: the block written into the program file
//   dialog_window.h      the window the dialogs open, in the tables' colours
//   apply.h              colours shown at once, the keyboard brought to the front,
//                        Restore Defaults
#pragma once

#include "config/apply.h"
#include "config/basic_defaults.h"
#include "config/colours.h"
#include "config/dialog_window.h"
#include "config/key_labels.h"
#include "config/program_file.h"
#include "config/translate_prompts.h"
