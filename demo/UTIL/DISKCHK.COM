#!/bin/sh
# C:\UTIL\DISKCHK.COM of the Vantrel demo drive: says what it is and what it
# was given, in place of the program a real menu would start.
printf '%s\n' ''
printf '%s\n' '  Disk Check'
printf '%s\n' ''
printf '%s\n' '  This is C:\UTIL\DISKCHK.COM, a program of the Vantrel demo drive,'
printf '%s\n' '  started by the item "Disk Check" of the menu "Utilities".'
printf '%s\n' '  A real menu would start the program itself here.'
printf '%s\n' ''
if [ "$#" -eq 0 ]; then
    printf '%s\n' '  It was given no parameters.'
else
    printf '%s\n' '  Its parameters, one word each:'
    n=0
    for word in "$@"; do
        n=$((n + 1))
        printf '    %d: %s\n' "$n" "$word"
    done
fi
printf '%s\n' ''
printf '%s\n' '  The menu waits for a key when this program ends (option P).'
