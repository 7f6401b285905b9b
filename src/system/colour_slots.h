// The colour table by name: its 15 items and the 8 slots of each item (the
// names the colour table itself gives them). Every item shares its first four
// slots (Title, Window, Border, Select); the item's namespace names the rest:
//
//   config.colour(sys::colour::Menu, sys::colour::Border)
//   config.colour(sys::colour::Menu, sys::colour::menu_slot::Hilite)
#pragma once

namespace sys::colour {

// Items, 1 to 15.
inline constexpr int Menu = 1, KeyBoard = 2, Instruction = 3, MainDisplay = 4, ProseSource = 5,
                     GoToLesson = 6, ErrorMessage = 7, LogOn = 8, LessonIndex = 9,
                     DirectoryPick = 10, HelpWindow = 11, ConfigurationTables = 12, PopUp = 13,
                     CopyRight = 14, Editor = 15;

// Slots 1 to 4 of every item.
inline constexpr int Title = 1, Window = 2, Border = 3, Select = 4;

// The other slots, by item ("Unused" slots are left out unless drawn with).
namespace menu_slot {
inline constexpr int Help = 5, Hilite = 6, Disabled = 7, Shadow = 8;
}
namespace keyboard_slot {
inline constexpr int HomeKey = 5;
inline constexpr int Marked = 6;  // shipped "Unused"; the keyboard draws marked keys with it
}  // namespace keyboard_slot
namespace main_display_slot {
inline constexpr int Hilite = 5;
}
namespace prose_source_slot {
inline constexpr int Hilite = 5, Spelling = 6, Missing = 7, Extra = 8;
}
namespace go_to_lesson_slot {
inline constexpr int Entry = 4, Prompt = 5;  // Entry takes the Select slot's place
}
namespace log_on_slot {
inline constexpr int Hilite = 5, Help = 6;
}
namespace lesson_index_slot {
inline constexpr int Help = 6;
}
namespace directory_pick_slot {
inline constexpr int AltNormal = 5, AltHilite = 6;
}
namespace help_window_slot {
inline constexpr int TextA = 4, TextB = 5, TextC = 6, SelectedReference = 7, Reference = 8;
}
namespace configuration_tables_slot {
inline constexpr int Hilite = 5, Help = 6;
}
namespace help_window_slot {
// The three highlights of help text take the Select slot's place and on.
inline constexpr int HighlightA = 4, HighlightB = 5, HighlightC = 6, SelectedRef = 7, Ref = 8;
}  // namespace help_window_slot
namespace pop_up_slot {
inline constexpr int AltNormal = 5, AltHilite = 6;
}
namespace copy_right_slot {
inline constexpr int Hilite = 5;
}
namespace editor_slot {
inline constexpr int ControlCharacter = 4, Ruler = 5, TextA = 6, TextB = 7, TextC = 8;
}

}  // namespace sys::colour
