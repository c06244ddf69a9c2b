#!/usr/bin/env bash
# Runs a command (the test suite) and fails when it changed the user's ~/.config: a file added,
# removed or rewritten. The command's own exit status is kept when the folder is unchanged.
#
#   scripts/check-user-config-unchanged.sh ctest --test-dir build -j4
[ $# -gt 0 ] || { echo "usage: $0 command [arguments...]" >&2; exit 2; }
exec "$(dirname "$0")/check-unchanged.sh" "${XDG_CONFIG_HOME:-$HOME/.config}" -- "$@"
