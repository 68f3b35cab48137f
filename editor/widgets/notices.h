// Short notices of the utilities side, each in a message window and each
// waiting for a key.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// After an automated search that found no program file.
void NoItemsFound(EditorState& s);

// A chosen menu of which the data file holds no record (a pointer file that
// no longer matches the data file).
void NoRecordsOfMenu(EditorState& s);

// A menu chosen for editing while the data file cannot be written: no
// keystroke is taken that could not be stored.
void DataFileReadOnlyNotice(EditorState& s);

// Another program replaced MAINMENU.DAT while the record editor had it
// open: the change was written nowhere. `menuLeft` tells whether the new
// file holds records of the menu (they are shown again) or none.
void DataFileReplaced(EditorState& s, bool menuLeft);

// An old FLOC.DAT stayed that could not be deleted before VTLTREE ran: no
// choice is taken from it.
void OldLocationsLeft(EditorState& s);

}  // namespace vtl::editor
