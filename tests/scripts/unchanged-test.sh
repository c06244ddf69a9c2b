#!/usr/bin/env bash
# The checks that a test run leaves ~/.config and the source tree alone. On a home of its own:
# the file dialog tests (the dialog keeps a history) leave ~/.config as it was; a command that
# writes there fails the check, and so does one that adds a file. On a tree of its own: a file
# left in the build folders passes, one left beside the sources fails.
#
#   unchanged-test.sh <source root> <test program with the file dialog tests>
set -u
program="$2"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/Tessaly软件" "$home/tree/scripts" "$home/tree/src" "$home/tree/build"
echo "[General]" >"$home/.config/QtProject.conf"
echo "[Devices]" >"$home/.config/Tessaly软件/Zorbin(个人版)2.3.ini"
cp "$1"/scripts/check-unchanged.sh "$1"/scripts/check-source-tree-unchanged.sh "$home/tree/scripts"
echo "int a;" >"$home/tree/src/a.cpp"
failures=0

expect() { # expect <exit code> <label> <check> command...
    local code=$1 label=$2 check=$3 rc
    shift 3
    HOME="$home" env -u XDG_CONFIG_HOME "$check" "$@" >"$home/out.log" 2>&1
    rc=$?
    if [ "$rc" -ne "$code" ]; then
        echo "FAIL $label: exit $rc, expected $code"; cat "$home/out.log"; failures=$((failures + 1))
    else
        echo "ok   $label"
    fi
}

config="$1/scripts/check-user-config-unchanged.sh"
expect 0 "file dialog tests leave ~/.config alone" "$config" "$program" --gtest_filter='QtDialogsTest.*'
expect 1 "a rewritten file is found" "$config" bash -c 'echo x >>"$HOME/.config/QtProject.conf"'
expect 1 "an added file is found" "$config" bash -c 'touch "$HOME/.config/new.conf"'
expect 3 "the command's own failure is kept" "$config" bash -c 'exit 3'

tree="$home/tree/scripts/check-source-tree-unchanged.sh"
expect 0 "a file in the build folder is left alone" "$tree" touch "$home/tree/build/0.xlsx"
expect 1 "a file left beside the sources is found" "$tree" touch "$home/tree/0.xlsx"
expect 1 "a rewritten source is found" "$tree" bash -c "echo 'int b;' >'$home/tree/src/a.cpp'"
expect 3 "the command's own failure is kept" "$tree" bash -c 'exit 3'
[ "$failures" -eq 0 ] && echo "0 failed" || exit 1
