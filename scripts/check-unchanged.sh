#!/usr/bin/env bash
# Runs a command and fails when it changed a folder: a file or folder added, removed or
# rewritten, but under the paths left out (relative to the folder; shell patterns). The
# command's own exit status is kept when the folder is unchanged.
#
#   scripts/check-unchanged.sh <folder> [<left-out path>...] -- command [arguments...]
set -uo pipefail

usage() { echo "usage: $0 folder [left-out path...] -- command [arguments...]" >&2; exit 2; }
[ $# -gt 0 ] || usage
folder="$1"
shift
prune=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    prune+=(-path "$folder/$1" -prune -o)
    shift
done
[ $# -gt 1 ] || usage
shift

# Every file and folder with its size, time and content checksum.
snapshot() {
    [ -d "$folder" ] || return 0
    find "$folder" "${prune[@]}" -printf '%P\t%y\t%s\t%T@\n' 2>/dev/null | LC_ALL=C sort
    find "$folder" "${prune[@]}" -type f -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0r sha1sum
}

before="$(mktemp)"
after="$(mktemp)"
trap 'rm -f "$before" "$after"' EXIT
snapshot >"$before"
"$@"
status=$?
snapshot >"$after"
if ! diff -u "$before" "$after" >/dev/null; then
    echo "The command changed $folder:" >&2
    diff -u "$before" "$after" | grep '^[-+][^-+]' >&2
    exit 1
fi
exit "$status"
