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

// What follows the notice that another program replaced MAINMENU.DAT: the
// view read again from the new file, the utilities screen because the new
// file holds no records of the menu, or the utilities screen after a build,
// the file finder or the chooser's scan that was writing into it.
enum class AfterReplaced { kViewReadAgain, kMenuGone, kChooseAgain };

// Another program replaced MAINMENU.DAT while the editor was writing into
// it: the change was written nowhere.
void DataFileReplaced(EditorState& s, AfterReplaced after);

// An old FLOC.DAT stayed that could not be deleted before VTLTREE ran: no
// choice is taken from it.
void OldLocationsLeft(EditorState& s);

}  // namespace vtl::editor
