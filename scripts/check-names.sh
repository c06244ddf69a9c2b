#!/usr/bin/env bash
# Two classes of one name, defined apart, break the one-definition rule: the linker keeps one
# copy of their inline members and vtables, and code of the other class runs on the wrong
# layout. Lists every class or struct defined at namespace level, outside an unnamed
# namespace, under the same qualified name in more than one file. Relies on the house format:
# blocks that open at namespace level open and close at the start of a line.
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench \( -name '*.h' -o -name '*.cpp' \) | sort | xargs awk '
FNR == 1 { depth = 0 }
/^(#|\/\/)/ { next }
/^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( *([{]|:[^:]).*)?$/ {
    named = 1; qualified = ""
    for (i = 1; i <= depth; i++) {
        if (kind[i] == "-") named = 0
        else qualified = qualified kind[i] "::"
    }
    if (named) {
        name = $2; sub(/[:{].*/, "", name)
        print qualified name "\t" FILENAME
    }
}
/^namespace [A-Za-z_][A-Za-z0-9_:]* \{$/ { kind[++depth] = $2; next }
/^namespace \{$/ { kind[++depth] = "-"; next }
/^\}/ { if (depth > 0) depth--; if ($0 !~ /\{$/) next }
/^[^ \t].*\{$/ || /^\{$/ { kind[++depth] = "-" }
' | sort -u | awk -F'\t' '
$1 == last { if (!shown) print lastLine; print; shown = 1; bad = 1; next }
{ last = $1; lastLine = $0; shown = 0 }
END { if (bad) { print "classes defined twice under one name: rename one" > "/dev/stderr"; exit 1 } }'
