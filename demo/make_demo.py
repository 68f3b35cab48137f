#!/usr/bin/env python3
"""Builds the demo drive: a menu data file with a few menus, its pointer
file as VTLFM writes it, a profile with a calm colour scheme, and the
demo's own small programs in their directories: shell scripts under the
DOS names the items give, each saying what it is and what parameters it
was given, then waiting for a key (an item with "P" leaves the wait to
the menu).

Run by hand from this directory (python3 make_demo.py); its output is kept
in the repository so the demo starts without it.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# (menu, item, file, directory, level, cp, command parameters)
ITEMS = [
    ("Games", "Chess", "CHESS.EXE", "GAMES", "10", "  ", ""),
    ("Games", "Solitaire", "SOLITAIR.EXE", "GAMES", "10", " P", ""),
    ("Games", "Flight Simulator", "FLIGHT.EXE", "GAMES", "20", "  ", ""),
    ("Utilities", "Disk Check", "DISKCHK.COM", "UTIL", "80", " P", ""),
    ("Utilities", "Backup Drive C:", "BACKUP.BAT", "UTIL", "90", "C ", "C:\\ A:"),
    ("Utilities", "File Viewer", "VIEW.COM", "UTIL", "30", "C ", ""),
    ("Word Processing", "Word Processor", "WP.EXE", "WP", "20", "  ", ""),
    ("Word Processing", "Spelling Checker", "SPELL.EXE", "WP", "20", "C ", ""),
    ("Word Processing", "Letters", "WP.EXE", "WP", "25", "  ", "LETTERS.DOC"),
    ("Communications", "Terminal", "TERMINAL.EXE", "COMM", "50", "  ", "COM1 2400"),
    ("Communications", "Mail Reader", "MAIL.EXE", "COMM", "50", " P", ""),
    ("Programming", "BASIC Interpreter", "BASICA.COM", "PROG", "70", "  ", ""),
    ("Programming", "Editor", "EDIT.EXE", "PROG", "60", "C ", ""),
    ("Programming", "Make Project", "MAKE.BAT", "PROG", "75", " P", "ALL"),
]


def field(text, width):
    data = text.encode("cp437")[:width]
    return data + b" " * (width - len(data))


def menu_record(menu, item, file, directory, level, cp, command):
    rec = (field(menu, 15) + field(item, 20) + field(file, 12) +
           field("C:\\" + directory, 30) + field(level, 3) + field(cp, 2) +
           field(command, 32))
    assert len(rec) == 114
    return rec


def pointer_file(items):
    # Header, then one entry per menu sorted by the upper-cased name, each with
    # the lowest level among its items.
    out = field("RES", 15) + field("RES", 30) + b"2.0"
    lowest = {}
    for menu, _, _, _, level, _, _ in items:
        if menu not in lowest or int(level) < int(lowest[menu]):
            lowest[menu] = level
    for menu in sorted(lowest, key=lambda m: m.upper().encode("cp437")):
        out += field(menu, 15) + b"\0" * 30 + field(lowest[menu], 3)
    return out


def profile(key, text, frame, background, border):
    rec = bytearray(b" " * 101)
    struct.pack_into("<5h", rec, 89, key, text, frame, background, border)
    rec[99:101] = b"\0\0"
    return bytes(rec)


def shown(text):
    # A single-quoted word of the shell.
    return "'" + text.replace("'", "'\\''") + "'"


def say(text=""):
    return "printf '%s\\n' " + shown(text) + "\n"


# What every program of the demo does after saying what it is.
SHOW_PARAMETERS = """\
if [ "$#" -eq 0 ]; then
    printf '%s\\n' '  It was given no parameters.'
else
    printf '%s\\n' '  Its parameters, one word each:'
    n=0
    for word in "$@"; do
        n=$((n + 1))
        printf '    %d: %s\\n' "$n" "$word"
    done
fi
"""
# One key read from the terminal, as a DOS program waited for one.
WAIT_FOR_KEY = """\
printf '\\n%s' '  Press any key to return to the menu.'
if [ -t 0 ]; then
    saved=$(stty -g)
    stty -icanon -echo min 1 time 0
    dd bs=1 count=1 >/dev/null 2>&1
    stty "$saved"
fi
printf '\\n'
"""


def program(menu, item, file, directory, cp):
    where = "C:\\" + directory + "\\" + file
    script = "#!/bin/sh\n"
    script += "# " + where + " of the Vantrel demo drive: says what it is and what it\n"
    script += "# was given, in place of the program a real menu would start.\n"
    script += say() + say("  " + item) + say()
    script += say("  This is " + where + ", a program of the Vantrel demo drive,")
    script += say("  started by the item \"" + item + "\" of the menu \"" + menu + "\".")
    script += say("  A real menu would start the program itself here.")
    if cp[0] == "C":
        script += say("  The menu asked for more parameters first (option C).")
    script += say() + SHOW_PARAMETERS
    if cp[1] == "P":
        script += say() + say("  The menu waits for a key when this program ends (option P).")
    else:
        script += WAIT_FOR_KEY
    return script.encode("ascii")


def write(name, data, mode=0o644):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def main():
    write("MAINMENU.DAT", b"".join(menu_record(*i) for i in ITEMS))
    write("MENUNME.FIL", pointer_file(ITEMS))
    # Yellow key names, white text, cyan frames on blue.
    write("VTLMENU.PRO", profile(14, 7, 3, 1, 1))
    # One program per file; the first item naming it describes it, and the
    # items that share it share its options.
    programs = {}
    for menu, item, file, directory, _, cp, _ in ITEMS:
        name = os.path.join(directory, file)
        if name in programs:
            assert programs[name][3] == cp, name
            continue
        programs[name] = (menu, item, directory, cp)
    for name, (menu, item, directory, cp) in programs.items():
        write(name, program(menu, item, os.path.basename(name), directory, cp), 0o755)


if __name__ == "__main__":
    main()
