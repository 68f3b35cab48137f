/*
 * Decides which pointer state the editor is in and loads the menu names the chooser lists.
 * CheckPointerFile opens the pointer file and the data file together and judges them by length; it
 * goes round again after a rebuild through VTLFM, or after deleting a pointer file that has no
 * data behind it. What it finds stays in s.menus: state 0 comes with entries, while states 1 and 2
 * end in the notice of ShowNoMenus.
 */
#include "editor/utilities/pointer_check.h"

#include <cmath>
#include <string>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/invocation.h"
#include "editor/maintenance_call.h"
#include "editor/widgets/message_window.h"

namespace vtl::editor {

namespace {

constexpr auto kUsablePointerLength = static_cast<std::int64_t>(menu_name_entry::kUsableLength);

void WarningTones() {
    con::Signal(con::tones::kWarning);
}

void RebuildPointerFile(EditorState& s) {
    WarningTones();
    MessageWindow(s, 5, 16, 3);
    con::Locate(6, 18);
    con::Print("Pointer file was not found!  Recreating the");
    con::Locate(7, 18);
    con::Print("Pointer File...");
    // Row 8 stays free: VTLFM writes its progress there, inside the window.
    RunVtlfm("VTLFM " + InvocationToken() + " DM 0 0 1 MAINMENU.DATVTL");
    ShowBasePage(s);
}

}  // namespace

void CheckPointerFile(EditorState& s) {
    s.location = "GMD";
    // Limits the loop to one call of VTLFM: if the pointer file is still too short on the next
    // pass, that pass ends in a notice.
    bool rebuilt = false;
    for (;;) {
        s.menus.entries.clear();
        dos::RecordFile pointer(kPointerFile, menu_name_entry::kLength);
        dos::RecordFile data(kMenuDataFile, menu_record::kLength);

        if (pointer.Length() < kUsablePointerLength) {
            // Emptiness is tested first, so that Read(1) below has a record to read.
            if (data.Length() == 0) {
                s.menus.pointerState = 1;
            } else if (TrimRight(MenuRecord::FromBytes(data.Read(1)).Menu()) ==
                       kNewItemNameTrimmed) {
                s.menus.pointerState = 2;
            } else if (!rebuilt && !data.ReadOnly()) {
                // Both files are closed before VTLFM starts; the next pass opens them afresh and
                // sees the new length.
                pointer.Close();
                data.Close();
                dos::CloseAll();
                RebuildPointerFile(s);
                rebuilt = true;
                continue;
            } else {
                // VTLFM left no usable pointer file: say there are no menus
                // rather than asking it again and again. A read-only data
                // file it could not rebuild from is not given to it at all;
                // choosing a menu says why nothing can be changed.
                s.menus.pointerState = 1;
            }
            pointer.Close();
            data.Close();
            dos::CloseAll();
            ShowNoMenus(s);
            return;
        }

        if (data.Length() == 0) {
            pointer.Close();
            data.Close();
            dos::CloseAll();
            // Names without data are stale. With the file gone, the next pass takes the
            // short-pointer branch and sets state 1. An error from Delete is not caught here and
            // leaves the function.
            dos::Delete(kPointerFile);
            continue;
        }

        s.menus.pointerState = 0;
        s.menus.pointerLength = pointer.Length();
        // Record 1 is no menu, so the loop starts at 2. A length of 3.5 entries rounds to 4 and
        // records 2 to 4 are read; ChooserMenuCount rounds down instead and lists 2.
        auto records = static_cast<std::int64_t>(
            std::nearbyint(static_cast<double>(s.menus.pointerLength) / menu_name_entry::kLength));
        for (std::int64_t r = 2;
             r <= records && s.menus.entries.size() < menu_name_entry::kMaxMenus; ++r)
            s.menus.entries.push_back(MenuNameEntry::FromBytes(pointer.Read(r)));
        pointer.Close();
        data.Close();
        dos::CloseAll();
        return;
    }
}

void ShowNoMenus(EditorState& s) {
    s.location = "NMB";
    WarningTones();
    MessageWindow(s, 17, 15, 2);
    if (s.menus.pointerState == 1) {
        con::Locate(18, 18, 0);
        con::Print("No Menus exist, select F4 to create a Menu.");
        con::Locate(19, 18, 0);
        con::Print("File or F2 to search drives.");
        con::Locate(1, 1, 0);
    } else {
        con::Locate(18, 18, 0);
        con::Print("Only NEW\xDBITEM records exist in the Menu File.");
        con::Locate(19, 18, 0);
        con::Print("Use options F1, F2, or F4.");
    }
}

}  // namespace vtl::editor
