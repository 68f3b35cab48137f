# Helpers for the tmux tests: a private tmux server with one pane of 100x30
# running a plain shell, and bounded polling of what the pane shows.
# The test sets BIN before sourcing this.

SOCKET="vtl-$$-$(basename "$0" .sh)"
WORK=$(mktemp -d)
export LC_ALL=C.UTF-8

# The programs get settings and a PATH of the test's own: none of the
# machine's VTL_ settings, and the decoys first on PATH (programs named as
# the suite's that fail loudly), so that an installed suite changes nothing.
for setting in $(compgen -e | grep -E '^(VTL_.*|COMSPEC|ESCDELAY)$'); do unset "$setting"; done
DECOYS=$(cd "$BIN/../tests/decoys" 2>/dev/null && pwd) || { echo "FAIL: no decoys beside $BIN"; exit 1; }
export PATH="$DECOYS:/usr/bin:/bin" SHELL=/bin/sh

tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

fail() {
    echo "FAIL: $*"
    echo "--- pane:"
    tm capture-pane -p -t vtl 2>/dev/null
    exit 1
}

# A fresh server whose panes announce terminal type $1.
start_pane() {
    tm kill-server >/dev/null 2>&1
    tm new-session -d -s boot -x 100 -y 30 "sleep 60" || fail "tmux did not start"
    tm set -g default-terminal "$1"
    tm new-session -d -s vtl -x 100 -y 30 \
        "env -u VTL_VIDEO -u VTL_CONSOLE -u VTL_KEYS -u VTL_TONES PS1='$ ' bash --norc --noprofile"
    tm kill-session -t boot
    poll_for '$' || fail "no shell prompt"
}

stop_pane() { tm kill-server >/dev/null 2>&1; }

run_in_pane() {
    tm send-keys -t vtl -l "$1"
    tm send-keys -t vtl Enter
}

# The one polling loop: runs the command (with its arguments) every tenth of
# a second until it succeeds, at most $1 times; fails when it never did.
# A condition that must be worked out afresh each time goes through eval:
#   poll_until 100 eval '[ "$(records)" -gt "$total" ]'
poll_until() {
    local _tries=$1 _n
    shift
    for _n in $(seq "$_tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

pane_shows() { tm capture-pane -p -t vtl | grep -qF -- "$1"; }
pane_lacks() { ! pane_shows "$1"; }

# What vtlkeys wrote inside its frame (rows 4 to 24), one key a line.
key_rows() {
    tm capture-pane -p -t vtl | sed -n '4,24p' | sed 's/^║ //; s/ *║$//' | grep -v '^$'
}
# The codes of each key line ("0 90"), and the names beside them ("Shift+F7").
key_lines() { key_rows | sed -E 's/  +.*$//'; }
key_names() { key_rows | sed -E 's/^[0-9 ]*[0-9]  +//'; }

# The last key lines are $1 (lines).
tail_is() { [ "$(key_lines | tail -n "$(printf '%s\n' "$1" | wc -l)")" = "$1" ]; }

# Up to twenty seconds (a loaded machine) for the pane to show $1; thirty
# when whole programs start; thirty for it to lose $1; twenty for the last
# key lines to be $1.
poll_for() { poll_until 200 pane_shows "$1"; }
poll_long() { poll_until 300 pane_shows "$1"; }
poll_gone() { poll_until 300 pane_lacks "$1"; }
poll_for_tail() { poll_until 200 tail_is "$1"; }

# Bytes of a 114-byte record of a data file: field FILE RECORD OFFSET WIDTH.
field() {
    dd if="$1" bs=1 skip=$((($2 - 1) * 114 + $3)) count="$4" 2>/dev/null
}

# Records in the data file of the drive under test ($DRIVE).
records() { echo $(($(stat -c %s "$DRIVE/MAINMENU.DAT") / 114)); }

# The demo drive in the test's folder, with the marker file the menu system
# leaves, as scripts/demo lays it out after its build step; sets DRIVE.
copy_demo() {
    DRIVE=$WORK/demo
    mkdir -p "$DRIVE"
    cp -R "$SRC/demo/." "$DRIVE/"
    rm -f "$DRIVE/make_demo.py"
    : > "$DRIVE/PASS.IT"
}

# From the utilities screen: Esc hands over to VTLCTRL, whose Esc ends the run.
leave_through_vtlctrl() {
    tm send-keys -t vtl Escape
    poll_long "VTLCTRL" || fail "Esc did not start VTLCTRL"
    tm send-keys -t vtl Escape
    poll_long "END" || fail "VTLCTRL did not end"
}
