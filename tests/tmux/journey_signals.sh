#!/usr/bin/env bash
# The editor ended from outside (SIGTERM, SIGHUP) while one of its children
# runs: the browser VTLTREE waiting at its drive prompt, or VTLFM waiting at
# its 20-menu notice. The child ends too instead of staying behind without a
# terminal, the terminal comes back in the modes it had with the cursor
# shown, and the data files are whole.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"

# A data file of 23 menus of two items each: more menus than the pointer
# file takes, so that VTLFM's rebuild stops at its notice.
many_menus() {
    local m i name
    for m in $(seq -w 0 22); do
        for i in 1 2; do
            name="Menu$m"
            printf '%-15s%-20s%-12s%-30s%-3s%-2s%-32s' "$name" "Item$i" "VIEW.COM" 'C:\UTIL' 10 "" ""
        done
    done
}

# Starts the editor in the pane on drive $1; its pid lands in $WORK/pid.
start_editor() {
    start_pane xterm-256color
    run_in_pane "stty -g > $WORK/before; cd '$1' && : > PASS.IT && VTL_DRIVE_C='$1' sh -c 'echo \$\$ > $WORK/pid; exec $BIN/vtledit'; stty -g > $WORK/after; echo EN\"\"D"
}

# The editor's child, waited for up to 30 seconds.
child_of() {
    poll_until 300 pgrep -P "$1" >/dev/null || return 1
    pgrep -P "$1" | head -n 1
}

# Ends the editor with signal $1 and checks what is left.
end_editor() {
    local sig=$1 editor child i
    editor=$(cat "$WORK/pid")
    child=$(child_of "$editor") || fail "SIG$sig: the editor has no child running"
    kill -"$sig" "$editor"
    poll_long "END" || fail "SIG$sig: the editor did not end"
    poll_until 100 eval '! kill -0 "$child" 2>/dev/null'
    kill -0 "$child" 2>/dev/null && fail "SIG$sig: the child was left running"
    cmp -s "$WORK/before" "$WORK/after" || fail "SIG$sig: terminal modes not restored"
    [ "$(tm display -p -t vtl '#{cursor_flag}')" = 1 ] || fail "SIG$sig: cursor left hidden"
    run_in_pane "echo al\"\"ive"
    poll_long "alive" || fail "SIG$sig: the shell does not answer"
}

# The browser: Alt+F in the record editor, level 50, VTLTREE at its prompt.
for sig in TERM HUP; do
    DRIVE=$WORK/browse-$sig
    mkdir -p "$DRIVE"
    cp -R "$SRC/demo/." "$DRIVE/"
    rm -f "$DRIVE/make_demo.py"
    cp "$DRIVE/MAINMENU.DAT" "$WORK/data-before"
    start_editor "$DRIVE"
    poll_long "B>  Games" || fail "no menu list"
    tm send-keys -t vtl B
    poll_long "MENU EDITOR" || fail "no record editor"
    poll_long "Chess" || fail "no records listed"
    tm send-keys -t vtl M-f
    poll_long "What LEVEL" || fail "no level question"
    tm send-keys -t vtl Enter
    poll_long "Enter the Drive you want to search" || fail "no browser"
    end_editor "$sig"
    cmp -s "$WORK/data-before" "$DRIVE/MAINMENU.DAT" || fail "SIG$sig: the data file changed"
    stop_pane
done

# VTLFM: the pointer file is missing, its rebuild stops at the 20-menu notice.
DRIVE=$WORK/rebuild
mkdir -p "$DRIVE"
cp "$SRC/demo/VTLMENU.PRO" "$DRIVE/"
many_menus > "$DRIVE/MAINMENU.DAT"
start_editor "$DRIVE"
poll_long "More that 20 Menu Names exist" || fail "no 20-menu notice"
end_editor TERM
size=$(stat -c %s "$DRIVE/MAINMENU.DAT")
[ "$size" = $((46 * 114)) ] || fail "the data file is not whole ($size bytes)"
[ "$(stat -c %s "$DRIVE/MENUNME.FIL")" = $((21 * 48)) ] || fail "the pointer file is not whole"
# The lock file of the folder's hold stays; nothing else hidden may.
ls -A "$DRIVE" | grep -v '^\.vtlhold$' | grep -q '^\.' && fail "work files left behind: $(ls -A "$DRIVE")"
stop_pane
echo "ok"
