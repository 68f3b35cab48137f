#!/usr/bin/env bash
# A data file beyond the limits, with no pointer file: 23 menus, the first
# with 105 items. The editor has VTLFM rebuild the pointer file: the
# 20-menu notice, menus 21 to 23 flagged OM, twenty letters listed. Choosing
# the big menu gives the 100-item notice and flags items 101 to 105 OI; the
# 101st record cannot be added. A terminal made smaller shows its notice,
# made larger again shows the screen whole; through all this nothing is
# lost from the data file.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"


# Menu00 with 105 items (Item105 down to Item001), Menu01..Menu22 with two.
make_data() {
    local m i n
    for m in $(seq -w 0 22); do
        n=2
        [ "$m" = 00 ] && n=105
        for i in $(seq -w "$n" -1 1); do
            printf '%-15s%-20s%-12s%-30s%-3s%-2s%-32s' "Menu$m" "Item$i" "VIEW.COM" 'C:\UTIL' 10 "" ""
        done
    done
}

DRIVE=$WORK/big
mkdir -p "$DRIVE/UTIL"
: > "$DRIVE/UTIL/VIEW.COM"
cp "$SRC/demo/VTLMENU.PRO" "$DRIVE/"
make_data > "$DRIVE/MAINMENU.DAT"
records=$(($(stat -c %s "$DRIVE/MAINMENU.DAT") / 114))
[ "$records" = 149 ] || fail "test data of $records records"
: > "$DRIVE/PASS.IT"
start_pane xterm-256color
tm resize-window -t vtl -x 80 -y 25
run_in_pane "cd '$DRIVE' && VTL_DRIVE_C='$DRIVE' $BIN/vtledit; echo EN\"\"D"

poll_long "More that 20 Menu Names exist!" || fail "no 20-menu notice"
tm send-keys -t vtl Space
poll_long "T>  Menu19" || fail "twenty menus not listed"
tm capture-pane -p -t vtl | grep -q "Menu20" && fail "a 21st menu is listed"
[ "$(stat -c %s "$DRIVE/MENUNME.FIL")" = $((21 * 48)) ] || fail "pointer file not of 20 menus"
for n in 144 149; do
    [ "$(field "$DRIVE/MAINMENU.DAT" "$n" 80 2)" = "OM" ] || fail "record $n not flagged OM"
done
[ "$(field "$DRIVE/MAINMENU.DAT" 143 80 2)" = "  " ] || fail "record 143 flagged"

# The big menu: the notice, the flags, 100 items in the editor.
tm send-keys -t vtl A
poll_long "There more than 100 items listen in the" || fail "no 100-item notice"
tm send-keys -t vtl Space
poll_long "Item105" || fail "the big menu not listed"
for n in 101 105; do
    [ "$(field "$DRIVE/MAINMENU.DAT" "$n" 80 2)" = "OI" ] || fail "record $n not flagged OI"
done
[ "$(field "$DRIVE/MAINMENU.DAT" 100 80 2)" = "  " ] || fail "record 100 flagged"
tm send-keys -t vtl End
poll_long "Item006" || fail "End did not reach the 100th item"

# Smaller and larger while the record editor shows.
tm resize-window -t vtl -x 60 -y 20
poll_long "Please make the terminal at least 80 x 24" || fail "no notice in a small terminal"
tm resize-window -t vtl -x 100 -y 30
poll_long "Item006" || fail "the screen did not come back"
shown=$(tm capture-pane -p -t vtl)
grep -q "Please make the terminal" <<<"$shown" && fail "the notice stayed"
[ "$(sed -n 2p <<<"$shown" | grep -c "MENU EDITOR")" = 1 ] || fail "the title row is not whole"
[ "$(sed -n 26,30p <<<"$shown" | tr -d ' \n')" = "" ] || fail "rows beyond the 25th not blank"

# A 101st record in add mode is refused.
tm send-keys -t vtl M-a
poll_long "ADD MODE" || fail "not in add mode"
for text in Extra 'C:\UTIL' VIEW.COM; do
    tm send-keys -t vtl -l "$text"
    tm send-keys -t vtl Enter
done
poll_long "Too many menu items.  100 items max." || fail "no limit message"
# The typed item name asks VTLFM for a sort, whose scan meets the 101st
# item again and says so.
tm send-keys -t vtl Escape
poll_long "of these items will be flagged in the" || fail "no 100-item notice from VTLFM"
tm send-keys -t vtl Space
poll_long "T>  Menu19" || fail "no utilities screen"
[ $(($(stat -c %s "$DRIVE/MAINMENU.DAT") / 114)) = "$records" ] || fail "the record count changed"
grep -q "Extra" "$DRIVE/MAINMENU.DAT" && fail "the 101st record was written"
leave_through_vtlctrl
stop_pane
echo "ok"
