#!/usr/bin/env bash
# Runs a command (the test suite) and fails when it changed the user's ~/.config: a file added,
# removed or rewritten. The command's own exit status is kept when the folder is unchanged.
#
#   scripts/check-user-config-unchanged.sh ctest --test-dir build -j4
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: $0 command [arguments...]" >&2; exit 2; }
config="${XDG_CONFIG_HOME:-$HOME/.config}"

# Every file and folder under the config folder with its size, time and content checksum.
snapshot() {
    [ -d "$config" ] || return 0
    find "$config" -printf '%P\t%y\t%s\t%T@\n' 2>/dev/null | LC_ALL=C sort
    find "$config" -type f -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0r sha1sum
}

before="$(mktemp)"
after="$(mktemp)"
trap 'rm -f "$before" "$after"' EXIT
snapshot >"$before"
"$@"
status=$?
snapshot >"$after"
if ! diff -u "$before" "$after" >/dev/null; then
    echo "The command changed $config:" >&2
    diff -u "$before" "$after" | grep '^[-+][^-+]' >&2
    exit 1
fi
exit "$status"
