#!/usr/bin/env bash
# One manual page as "man -l" shows it: groff has no warning about it (every
# warning on, in plain C as in UTF-8), no line passes 80 columns, and it has
# the sections a reader looks for, under the name of its file. Argument: the
# page.
set -u
page=$1
name=$(basename "$page")
section=${name##*.}
name=${name%.*}
fail() {
    echo "FAIL: $name: $*"
    exit 1
}
command -v man >/dev/null || fail "man is not installed (scripts/setup installs man-db)"
export MANWIDTH=80 MAN_KEEP_FORMATTING=
# In a UTF-8 locale and in plain C (ASCII), each line within 80 columns.
for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale man --warnings=w -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "warnings under LC_ALL=$locale: $warnings"
    wide=$(LC_ALL=$locale man -l "$page" 2>/dev/null | col -bx | awk 'length($0) > 80')
    [ -z "$wide" ] || fail "lines past 80 columns under LC_ALL=$locale: $wide"
done
export LC_ALL=C.UTF-8
text=$(man -l "$page" 2>/dev/null | col -bx)
title=$(tr '[:lower:]' '[:upper:]' <<<"$name")
head -n 1 <<<"$text" | grep -q "^$title($section)" || fail "the title line is not $title($section): $(head -n 1 <<<"$text")"
grep -qE "^ +$name +- " <<<"$text" || fail "the NAME line does not start with $name"
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "no $section section"
done
# Nothing of the source shows through: no requests or escapes left as text.
grep -nE '^\.|\\f|\\\(' <<<"$text" && fail "markup shows in the text"
echo "ok"
