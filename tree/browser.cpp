/*
 * Lets the user walk through a drive's directories in two panes and pick files, each pick becoming
 * a record in FLOC.DAT. RunBrowser goes from step to step: ask for a drive, announce the search,
 * list the directory, browse. One pattern such as "C:\DOS\*.*" carries the place between the
 * steps. Browse::Loop handles the movement keys itself and returns only for Enter, Esc or F1,
 * which RunBrowser then acts on. The lists have to be filled by ListDirectory before Browse::Start
 * draws them.
 */
#include "tree/browser.h"

#include <algorithm>

#include "common/base/text.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"
#include "common/console/tones.h"
#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/location_record.h"
#include "tree/browser_screen.h"
#include "tree/directory_scan.h"
#include "tree/list_entry.h"

namespace vtl::tree {
namespace {

// These two are character codes for AskDrive; the constants below are scan codes, which Move
// switches on.
constexpr char kEnter = 13;
constexpr char kEsc = 27;
// Scan codes of the movement keys, for the movement table.
constexpr int kDown = con::keys::kDown.code;
constexpr int kEnd = con::keys::kEnd.code;
constexpr int kHome = con::keys::kHome.code;
constexpr int kPgDn = con::keys::kPgDn.code;
constexpr int kPgUp = con::keys::kPgUp.code;
constexpr int kUp = con::keys::kUp.code;

enum class Leave { kEnter, kEsc, kF1 };

void Attention() {
    con::Signal(con::tones::kAttention);
}
void ReverseAttention() {
    con::Signal(con::tones::kReverseAttention);
}

void ShowCallersPage(const TreeState& state) {
    con::SetPages(state.callerPage, state.callerPage);
}

// The window over a fresh copy of the caller's screen.
void OpenWindow(const TreeState& state) {
    // Copying first keeps the caller's page unchanged. It also wipes an older window when the user
    // comes back to the drive prompt.
    con::CopyPage(state.callerPage, state.workPage);
    con::SetPages(state.workPage, state.workPage);
    DrawBrowserWindow(state);
}

// The drive's root ("C:\"), or "" when the user leaves with Esc.
std::string AskDrive(TreeState& state) {
    for (;;) {
        ShowDrivePrompt(state);
        char key = 0;
        for (;;) {
            const con::Key k = con::WaitKey();
            if (!k.IsCharacter()) continue;  // extended keys are ignored
            const char c = AsciiCapital(k.Char());
            // Any other character is dropped without a sound or a new prompt.
            if (c == kEnter || c == kEsc || (c >= 'A' && c <= 'Z')) {
                key = c;
                break;
            }
        }
        if (key == kEsc) return "";
        // A and B are turned down here, before the drive is looked up or probed.
        if (key == 'A' || key == 'B') {
            Attention();
            continue;
        }
        // Enter names no drive, so it is answered like a letter without a drive.
        if (key == kEnter || !dos::DriveExists(key)) {
            Attention();
            ShowInvalidDrive(state);
            continue;
        }
        std::string root = std::string(1, key) + ":\\";
        // A drive that fails the probe leads round to the prompt again.
        if (ReadinessProbe(state, root)) return root;
    }
}

// Where the user stands in the active pane.
struct Cursor {
    // Entries count from 1. `top` and `bottom` are the first and last entry numbers of the visible
    // part, and `row` is the screen row of `current`; `row` and `current` have to move together,
    // or the highlight lands on the wrong entry.
    Pane pane = Pane::kDirectories;
    long current = 1;
    long top = 1;
    long bottom = kPaneRows;
    int row = kFirstEntryRow;
};

class Browse {
  public:
    explicit Browse(TreeState& state) : state_(state) {}

    // Draws both panes from their first entry and notes which are empty. No highlight is shown
    // until Loop runs.
    void Start() {
        cursor_ = Cursor{};
        directoriesEmpty_ = DrawPane(state_, Pane::kDirectories, cursor_.top, cursor_.bottom);
        filesEmpty_ = DrawPane(state_, Pane::kFiles, cursor_.top, cursor_.bottom);
    }

    bool FilesActive() const { return cursor_.pane == Pane::kFiles; }
    bool ActiveEmpty() const { return FilesActive() ? filesEmpty_ : directoriesEmpty_; }
    long Current() const { return cursor_.current; }
    int Row() const { return cursor_.row; }

    Leave Loop() {
        // Without subdirectories the user starts among the files, even if there are none either;
        // then nothing is highlighted. When Loop is entered again after a choice, the cursor is
        // still where it was.
        if (!FilesActive() && directoriesEmpty_) cursor_.pane = Pane::kFiles;
        if (!ActiveEmpty()) Highlight(true);
        for (;;) {
            // Move and Capped work with this count, so it must belong to the active pane before a
            // key is handled.
            count_ = EntryCount(state_, cursor_.pane);
            const con::Key key = con::WaitKey();
            namespace keys = con::keys;
            if (key == keys::kF1) return Leave::kF1;
            if (key == keys::kEsc) return Leave::kEsc;
            if (key == keys::kRight || key == keys::kAltEnter || key == keys::kTab) {
                ToFiles();
            } else if (key == keys::kLeft || key == keys::kShiftTab) {
                ToDirectories();
            } else if (key == keys::kEnter) {
                // Enter is ignored in an empty file pane. The directory pane is never active while
                // empty, so the caller can rely on a current entry.
                if (!(FilesActive() && filesEmpty_)) return Leave::kEnter;
            } else if (key.IsExtended()) {
                Move(key.code);
            }
        }
    }

  private:
    void Highlight(bool on) { ShowEntry(state_, cursor_.pane, cursor_.current, cursor_.row, on); }

    void Redraw() {
        DrawPane(state_, cursor_.pane, cursor_.top, cursor_.bottom);
        Highlight(true);
    }

    void MoveHighlight(int rows) {
        // The old row is redrawn plain while the cursor still points at it.
        Highlight(false);
        cursor_.row += rows;
        cursor_.current += rows;
        Highlight(true);
    }

    long Capped(long bottom) const { return std::min(bottom, count_); }

    void Move(int scan) {
        if (ActiveEmpty()) {
            if (scan == kUp || scan == kDown || scan == kPgUp || scan == kPgDn) Attention();
            return;
        }
        Cursor& c = cursor_;
        switch (scan) {
            case kUp:
                if (c.row > kFirstEntryRow) {
                    MoveHighlight(-1);
                } else if (c.current == 1) {
                    Attention();
                } else {
                    // The highlight is on the top row with entries above it, so the pane scrolls
                    // by one: top and current go from 5 to 4 and the row stays.
                    c.current -= 1;
                    c.top = std::max(1L, c.top - 1);
                    c.bottom = Capped(c.top + kPaneRows - 1);
                    Redraw();
                }
                break;
            case kDown:
                if (c.current >= count_) {
                    Attention();
                } else if (c.row < kLastEntryRow) {
                    MoveHighlight(1);
                } else {
                    c.current += 1;
                    c.top += 1;
                    // No cap is needed: the highlight is on the last row and the new current
                    // entry, at most count_, becomes the bottom.
                    c.bottom = c.top + kPaneRows - 1;
                    Redraw();
                }
                break;
            case kPgUp:
                // Counted from the current entry, not from the top. Passing the start stops at
                // entry 1 with a signal, and the pane is still redrawn.
                c.current -= kPaneRows - 1;
                if (c.current < 1) {
                    c.current = 1;
                    Attention();
                }
                Page();
                break;
            case kPgDn:
                // With the last entry already in view there is no further page, and the highlight
                // stays where it is.
                if (c.bottom >= count_) {
                    Attention();
                } else if (c.row == kFirstEntryRow) {
                    // From the top row the first press only goes down to the last row; the next
                    // press puts that entry at the top, so two pages share one entry.
                    MoveHighlight(kPaneRows - 1);
                } else {
                    Page();
                }
                break;
            case kHome:
                c.current = 1;
                Page();
                break;
            case kEnd:
                // The highlight goes to the top of the last full page, not to the last entry: with
                // 30 entries and 10 rows, to 21. A list shorter than the pane gives 1.
                c.current = std::max(1L, count_ - (kPaneRows - 1));
                Page();
                break;
            default:
                break;
        }
    }

    // The current entry at the top of the pane.
    void Page() {
        cursor_.row = kFirstEntryRow;
        cursor_.top = cursor_.current;
        cursor_.bottom = Capped(cursor_.top + kPaneRows - 1);
        Redraw();
    }

    void SwitchTo(Pane pane) {
        // This needs the old cursor, so it comes before the reset. The callers switch only to a
        // pane that has entries.
        Highlight(false);
        cursor_ = Cursor{};
        cursor_.pane = pane;
        // Capped uses count_, so it has to be that of the new pane first.
        count_ = EntryCount(state_, pane);
        cursor_.bottom = Capped(kPaneRows);
        Redraw();
    }

    void ToFiles() {
        if (!FilesActive() && !filesEmpty_) SwitchTo(Pane::kFiles);
    }
    void ToDirectories() {
        if (FilesActive() && !directoriesEmpty_) SwitchTo(Pane::kDirectories);
    }

    TreeState& state_;
    Cursor cursor_;
    long count_ = 0;
    bool directoriesEmpty_ = false;
    bool filesEmpty_ = false;
};

// The first standing record of this file in this directory is taken back.
void Withdraw(TreeState& state, std::string_view pattern, std::string_view name) {
    const std::string_view wanted = TrimRight(name);
    std::int64_t records = state.locations.Records();
    for (std::int64_t n = 1; n <= records; ++n) {
        LocationRecord record = LocationRecord::FromBytes(state.locations.Read(n));
        // A record holds the bare directory padded with blanks, so the search part is added before
        // comparing: "C:" becomes "C:\*.*", the pattern of the root.
        if (std::string(TrimRight(record.Path())) + "\\*.*" == pattern &&
            TrimRight(record.File()) == wanted && record.State() != location_record::kWithdrawn) {
            // The record is marked and stays in the file, so the numbers of the records after it
            // do not change.
            record.SetState(location_record::kWithdrawn);
            state.locations.Write(n, record.Bytes());
            return;
        }
    }
}

// Enter on a file: chosen into FLOC.DAT, or taken back when it was chosen;
// refused where its path is longer than a record holds.
enum class Toggle { kChosen, kTakenBack, kRefused };
Toggle ToggleChoice(TreeState& state, const std::string& pattern, long current, int row) {
    std::string entry = state.fileList.Read(current);
    std::string name = entry.substr(list_entry::kName.offset, list_entry::kName.width);
    // A reference into `entry`: setting the mark changes the bytes that are written back to the
    // list.
    char& mark = entry[list_entry::kMark.offset];
    if (mark == list_entry::kChosen) {
        ReverseAttention();
        ShowMark(state, row, false);
        mark = list_entry::kNotChosen;
        Withdraw(state, pattern, name);
        state.fileList.Write(current, entry);
        return Toggle::kTakenBack;
    }
    // Checked only when choosing, so a chosen file can be taken back without this test.
    if (!PathFits(pattern)) {
        // Its record would hold a cut path that leads nowhere.
        Attention();
        ShowPathTooLong(state);
        return Toggle::kRefused;
    }
    // Added after the last record even if this file has a withdrawn one, which is not used again.
    state.locations.Write(state.locations.Records() + 1,
                          LocationRecord(PatternDirectory(pattern), name).Bytes());
    ShowMark(state, row, true);
    mark = list_entry::kChosen;
    state.fileList.Write(current, entry);
    return Toggle::kChosen;
}

}  // namespace

void RunBrowser(TreeState& state) {
    // Opened before the loop because ToggleChoice and Withdraw read and write it at any point of
    // browsing.
    state.locations.Open(kLocationFile, location_record::kLength);
    enum class Step { kPrompt, kSearch, kList, kBrowse, kDone };
    Step step = Step::kPrompt;
    std::string pattern;
    Browse browse(state);
    while (step != Step::kDone) {
        switch (step) {
            case Step::kPrompt:
                OpenWindow(state);
                pattern = AskDrive(state);
                if (pattern.empty()) {
                    step = Step::kDone;
                    break;
                }
                pattern += "*.*";
                step = Step::kSearch;
                break;
            case Step::kSearch:
                // A step of its own, so that F1 can go straight to kList and skip the search
                // notice.
                ShowSearching(state, pattern);
                step = Step::kList;
                break;
            case Step::kList:
                ListDirectory(state, pattern);
                ShowContents(state, pattern);
                browse.Start();
                step = Step::kBrowse;
                break;
            case Step::kBrowse:
                switch (browse.Loop()) {
                    case Leave::kEnter:
                        if (!browse.FilesActive()) {
                            // The name has to be read while the directory list is still open; it
                            // is closed just below, ahead of the new listing.
                            std::string name =
                                EntryAt(state, Pane::kDirectories, browse.Current())
                                    .substr(list_entry::kName.offset, list_entry::kName.width);
                            pattern = SubPattern(pattern, name);
                            state.directoryList.Close();
                            state.fileList.Close();
                            step = Step::kSearch;
                            break;
                        }
                        // With singlePick the first accepted Enter ends the browser, and taking a
                        // file back counts as one too. A refused file leaves the user in the list.
                        if (ToggleChoice(state, pattern, browse.Current(), browse.Row()) !=
                                Toggle::kRefused &&
                            state.singlePick) {
                            step = Step::kDone;
                        }
                        break;
                    case Leave::kEsc:
                        step = Step::kDone;
                        break;
                    case Leave::kF1:
                        pattern = UpOneLevel(pattern);
                        // Up from "C:\*.*" gives "C:*.*", shorter than a usable pattern, so the
                        // drive prompt comes back.
                        step = pattern.size() < kShortestPattern ? Step::kPrompt : Step::kList;
                        break;
                }
                break;
            case Step::kDone:
                break;
        }
    }
    // Both ways out, Esc and a single pick, come through here, so the lists and FLOC.DAT are
    // closed before the caller's screen returns.
    dos::CloseAll();
    ShowCallersPage(state);
}

}  // namespace vtl::tree
