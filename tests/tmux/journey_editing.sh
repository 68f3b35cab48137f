#!/usr/bin/env bash
# A menu editor session on the demo drive as a person goes through it, with
# the data files read after each step:
#   choose Games, rename an item, Esc: VTLFM sorts the menu's items;
#   mark a record with Alt+D, Esc: the record is gone, a backup is kept;
#   F4 adds a menu with two records, Esc: the pointer file lists it;
#   F3 deletes that menu again: its records and its entry are gone;
#   F10 starts VTLMENU, whose E brings the editor back; Esc ends in VTLCTRL.
# Between the programs the screen is never cleared.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"



# The menu names of the pointer file, one a line, trimmed.
pointer_names() {
    local n i
    n=$(($(stat -c %s "$DRIVE/MENUNME.FIL") / 48))
    for i in $(seq 2 "$n"); do
        dd if="$DRIVE/MENUNME.FIL" bs=1 skip=$(((i - 1) * 48)) count=15 2>/dev/null | sed 's/ *$//'
        echo
    done
}

# Waits for the utilities screen with its menu list of $1 entries.
wait_utilities() {
    poll_long "MENU UTILITIES" || fail "no utilities screen"
    poll_long "CHOOSE A MENU TO EDIT" || fail "no menu list"
    poll_long "$1" || fail "menu list without '$1'"
}

copy_demo
start_pane xterm-256color
tm pipe-pane -t vtl "cat >> $WORK/output"
run_in_pane "cd '$DRIVE' && VTL_DRIVE_C='$DRIVE' $BIN/vtledit; echo EN\"\"D"
wait_utilities "E>  Word Processing"
total=$(records)

# Rename Chess (the cursor starts on the first record's Item).
tm send-keys -t vtl B
poll_long "MENU EDITOR" || fail "no record editor"
poll_long "Flight Simulator" || fail "Games not listed"
tm send-keys -t vtl -l "Zorkmid         "
tm send-keys -t vtl Enter
poll_long "Zorkmid" || fail "the new name is not shown"
tm send-keys -t vtl Escape
wait_utilities "E>  Word Processing"
[ "$(field "$DRIVE/MAINMENU.DAT" 1 15 20)" = "Flight Simulator    " ] || fail "Games not sorted (record 1)"
[ "$(field "$DRIVE/MAINMENU.DAT" 3 15 20)" = "Zorkmid             " ] || fail "Games not sorted (record 3)"
[ "$(records)" = "$total" ] || fail "the sort changed the number of records"

# Alt+D on the first record (Flight Simulator), then Esc.
tm send-keys -t vtl B
poll_long "Zorkmid" || fail "Games not listed again"
tm send-keys -t vtl M-d
poll_long "DEL Games" || fail "no deletion mark"
tm send-keys -t vtl Escape
wait_utilities "E>  Word Processing"
[ "$(records)" = $((total - 1)) ] || fail "the marked record was not removed"
grep -q "Flight Simulator" "$DRIVE/MAINMENU.DAT" && fail "Flight Simulator still in the data file"
[ "$(stat -c %s "$DRIVE/MAINMENU.BAK")" = $((total * 114)) ] || fail "no backup of the data file"
total=$(records)

# F4: a new menu with two records.
tm send-keys -t vtl F4
poll_long "Enter new Menu Name:" || fail "no Add a Menu dialog"
tm send-keys -t vtl -l "Music"
tm send-keys -t vtl Enter
poll_long "ADD MODE" || fail "not in add mode"
for entry in "Player|C:\\GAMES|CHESS.EXE" "Aviewer|C:\\UTIL|VIEW.COM"; do
    IFS='|' read -r item path file <<<"$entry"
    for text in "$item" "$path" "$file"; do
        tm send-keys -t vtl -l "$text"
        tm send-keys -t vtl Enter
        poll_long "$text" || fail "'$text' not shown"
    done
    poll_until 100 eval '[ "$(records)" -gt "$total" ]'
    total=$(records)
done
tm send-keys -t vtl Escape
wait_utilities "F>  Word Processing"
[ "$(pointer_names | sed -n 3p)" = "Music" ] || fail "Music not third in the pointer file"
[ -s "$DRIVE/MENUNME.BAK" ] || fail "no backup of the pointer file"
tm send-keys -t vtl C
poll_long "Player" || fail "Music not listed"
shown=$(tm capture-pane -p -t vtl)
[ "$(grep -n "Aviewer" <<<"$shown" | cut -d: -f1)" -lt "$(grep -n "Player" <<<"$shown" | cut -d: -f1)" ] ||
    fail "Music's items not sorted"
tm send-keys -t vtl Escape
wait_utilities "F>  Word Processing"

# F3: delete Music again.
tm send-keys -t vtl F3
poll_long "Enter Menu Name to delete:" || fail "no Delete a Menu dialog"
tm send-keys -t vtl -l "Music"
tm send-keys -t vtl Enter
poll_gone "C>  Music" || fail "Music still listed"
wait_utilities "E>  Word Processing"
[ "$(records)" = $((total - 2)) ] || fail "Music's records were not removed"
pointer_names | grep -qx "Music" && fail "Music still in the pointer file"

# F10: VTLMENU in the editor's place; its E starts the editor again.
tm send-keys -t vtl F10
poll_long "VTLMENU" || fail "F10 did not start VTLMENU"
[ -e "$DRIVE/PASS.IT" ] || fail "no marker file for VTLMENU"
tm send-keys -t vtl E
wait_utilities "E>  Word Processing"
[ -e "$DRIVE/PASS.IT" ] && fail "the marker file was not deleted"
leave_through_vtlctrl
[ "$(tm display -p -t vtl '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
tm pipe-pane -t vtl
# The stand-ins clear the screen when they start; the suite's own programs
# never do: VTLFM and the editor's redraws paint over what is shown.
clears=$(grep -o $'\e\\[2J' "$WORK/output" | wc -l)
[ "$clears" -le 3 ] || fail "the screen was cleared $clears times"
stop_pane
echo "ok"
