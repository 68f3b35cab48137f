#!/usr/bin/env python3
"""Builds the demo drive: a menu data file with a few menus, its pointer
file as VTLFM writes it, a profile with a calm colour scheme, and small
placeholder program files in their directories.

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


def write(name, data):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    write("MAINMENU.DAT", b"".join(menu_record(*i) for i in ITEMS))
    write("MENUNME.FIL", pointer_file(ITEMS))
    # Yellow key names, white text, cyan frames on blue.
    write("VTLMENU.PRO", profile(14, 7, 3, 1, 1))
    for _, _, file, directory, _, _, _ in ITEMS:
        write(os.path.join(directory, file),
              b"Placeholder program of the Vantrel demo drive.\r\n")


if __name__ == "__main__":
    main()
