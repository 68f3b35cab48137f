#!/bin/sh
# C:\PROG\BASICA.COM of the Vantrel demo drive: says what it is and what it
# was given, in place of the program a real menu would start.
printf '%s\n' ''
printf '%s\n' '  BASIC Interpreter'
printf '%s\n' ''
printf '%s\n' '  This is C:\PROG\BASICA.COM, a program of the Vantrel demo drive,'
printf '%s\n' '  started by the item "BASIC Interpreter" of the menu "Programming".'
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
printf '\n%s' '  Press any key to return to the menu.'
if [ -t 0 ]; then
    saved=$(stty -g)
    stty -icanon -echo min 1 time 0
    dd bs=1 count=1 >/dev/null 2>&1
    stty "$saved"
fi
printf '\n'
