#!/usr/bin/env bash
# Runs a command (the test suite) and fails when it changed the source tree: a file added,
# removed or rewritten anywhere but in the build folders (build/, build-*/), git's own files and
# an editor's cache (.cache/). Tests write only into temporary folders. The command's own exit
# status is kept when the tree is unchanged.
#
#   scripts/check-source-tree-unchanged.sh ctest --test-dir build -j4
[ $# -gt 0 ] || { echo "usage: $0 command [arguments...]" >&2; exit 2; }
scripts="$(cd "$(dirname "$0")" && pwd)"
exec "$scripts/check-unchanged.sh" "$(dirname "$scripts")" build 'build-*' .git .cache -- "$@"
