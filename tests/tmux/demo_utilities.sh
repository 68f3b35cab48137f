#!/usr/bin/env bash
# The README's first command as a newcomer meets it (./scripts/demo, with the
# build that holds these programs, so its build step has nothing to do): the
# demo drive copied to the demo folder, which is named on the terminal, the
# marker file left as the menu system leaves it, and the editor started on it
# in a real terminal. The utilities screen shows the demo's menus in the demo
# profile's colours; F10 starts the stand-in menu, where a demo item runs its
# program and shows the parameters it was given; E brings the editor back,
# whose Esc hands over to VTLCTRL, and Esc there ends the run with the
# terminal given back.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"

# Without VTL_DEMO_DIR the demo uses one folder in the user's cache, run
# after run, and says so (headless here: the key script is empty, so the
# editor ends at its first key with 3).
for run in 1 2; do
    said=$(XDG_CACHE_HOME=$WORK/cache VTL_BUILD_DIR=$(dirname "$BIN") VTL_CONSOLE=headless \
        VTL_VIDEO=$WORK/video.mem VTL_KEYS=/dev/null "$SRC/scripts/demo" </dev/null 2>&1)
    [ $? = 3 ] || fail "headless demo run $run did not end at the first key: $said"
    grep -qxF "Demo drive C: is $WORK/cache/vantrel/demo" <<<"$said" ||
        fail "run $run does not name the cache folder: $said"
    [ -f "$WORK/cache/vantrel/demo/MAINMENU.DAT" ] || fail "no demo drive in the cache"
done
[ "$(ls "$WORK/cache/vantrel")" = demo ] || fail "more than one demo folder: $(ls "$WORK/cache/vantrel")"

DRIVE=$WORK/demo
start_pane xterm-256color
run_in_pane "VTL_BUILD_DIR='$(dirname "$BIN")' VTL_DEMO_DIR='$DRIVE' '$SRC/scripts/demo'; echo EN\"\"D"
# The folder stays named on the terminal until the editor takes it.
poll_long "Demo drive C: is $DRIVE" || fail "the demo does not say where its drive is"
sleep 1
tm capture-pane -p -t vtl | grep -qF "Demo drive C: is $DRIVE" || fail "the demo folder's line went at once"
poll_long "MENU UTILITIES" || fail "no utilities screen"
poll_long "CHOOSE A MENU TO EDIT" || fail "no menu list"
# The list is drawn entry by entry: wait for each before reading the screen.
for entry in "A>  Communications" "B>  Games" "C>  Programming" "D>  Utilities" \
    "E>  Word Processing"; do
    poll_long "$entry" || fail "menu entry '$entry' missing"
done

shown=$(tm capture-pane -p -t vtl)
grep -qF "F1 - Edit Menu Data File" <<<"$shown" || fail "no options box"
[ -e "$DRIVE/PASS.IT" ] && fail "the marker file was not deleted at start"

# The demo profile: yellow keys, white text, cyan frames on blue.
coloured=$(tm capture-pane -e -p -t vtl)
title=$(grep -F "MENU UTILITIES" <<<"$coloured")
grep -qE $'\e\\[[0-9;]*(93|33)[;m]([^\e]|\e\\[[0-9;]*m)*MENU UTILITIES' <<<"$title" ||
    fail "the title is not in the key colour (yellow)"
# tmux sends a colour once, where it starts: the blue comes with the first row.
grep -qE $'\e\\[[0-9;]*44[;m]' <<<"$(head -n 1 <<<"$coloured")" || fail "the background is not blue"
grep -qE $'\e\\[[0-9;]*(36|96)[;m]([^\e]|\e\\[[0-9;]*m)*╔' <<<"$coloured" ||
    fail "the frame is not cyan"
entry=$(grep -F "Games" <<<"$coloured")
grep -qE $'\e\\[[0-9;]*(93|33)[;m]([^\e]|\e\\[[0-9;]*m)*B> ' <<<"$entry" ||
    fail "the menu letters are not in the key colour"

# F10: the stand-in menu, where an item of the demo runs its program. Backup
# (Utilities, B) asks for more parameters; the demo's program shows each word.
tm send-keys -t vtl F10
poll_long "VTLMENU - stand-in" || fail "F10 did not start VTLMENU"
poll_long "D   Utilities" || fail "the stand-in lists no Utilities"
tm send-keys -t vtl D
poll_long "B   Backup Drive C:" || fail "Utilities' items not listed"
tm send-keys -t vtl B
poll_long "Parameters:" || fail "no question for the parameters"
tm send-keys -t vtl -l '"my files" now'
tm send-keys -t vtl Enter
poll_long 'This is C:\UTIL\BACKUP.BAT, a program of the Vantrel demo drive,' ||
    fail "the item's program did not run"
shown=$(tm capture-pane -p -t vtl)
for word in '1: C:\' "2: A:" "3: my files" "4: now"; do
    grep -qF -- "$word" <<<"$shown" || fail "parameter '$word' not shown"
done
grep -qF "Bad command or file name" <<<"$shown" && fail "the program was not found"
poll_long "Press any key to return to the menu." || fail "the program does not wait for a key"
tm send-keys -t vtl x
poll_long "C   File Viewer" || fail "the menu did not come back after the program"
poll_gone "BACKUP.BAT" || fail "the program's lines stayed on the menu's screen"
# Esc to the menus, E: the editor again.
tm send-keys -t vtl Escape
poll_long "E - Edit the menus (VTLEDIT)" || fail "Esc did not go back to the menus"
tm send-keys -t vtl E
poll_long "CHOOSE A MENU TO EDIT" || fail "E did not start the editor again"
poll_long "E>  Word Processing" || fail "the editor's menu list did not come back"

# Esc: the marker file again, and VTLCTRL's stand-in in the editor's place.
tm send-keys -t vtl Escape
poll_long "VTLCTRL" || fail "Esc did not hand over to VTLCTRL"
[ -e "$DRIVE/PASS.IT" ] || fail "no marker file left for the hand-over"
tm send-keys -t vtl Escape
poll_long "END" || fail "the stand-in did not end on Esc"
poll_long "The demo drive stays in $DRIVE" || fail "the demo does not say where its drive stays"
[ "$(tm display -p -t vtl '#{alternate_on}')" = 0 ] || fail "alternate screen left on"
[ "$(tm display -p -t vtl '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
stop_pane
echo "ok"
