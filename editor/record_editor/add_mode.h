// Add mode: blank records offered below the end of the view, each appended
// to the data file once it is complete.
#pragma once

#include "editor/editor_state.h"

namespace vtl::editor {

// Offers the next blank record in add mode, below the end of the view.
void NewBlankRecord(EditorState& s);

// A view without records in add mode: a fresh blank record on the same line.
void OfferBlankRecordAgain(EditorState& s);

// Alt+A: edit mode to add mode and back; on a view without records add
// mode stays, with a fresh blank record.
void SwitchAddMode(EditorState& s);

}  // namespace vtl::editor
