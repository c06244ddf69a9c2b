#!/usr/bin/env bash
# The check that a test run leaves ~/.config alone, on a home of its own: the file dialog
# tests (the dialog keeps a history) leave it as it was; a command that writes there fails the
# check, and so does one that adds a file.
#
#   user-config-test.sh <source root> <test program with the file dialog tests>
set -u
check="$1/scripts/check-user-config-unchanged.sh"
program="$2"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/Tessaly软件"
echo "[General]" >"$home/.config/QtProject.conf"
echo "[Devices]" >"$home/.config/Tessaly软件/Zorbin(个人版)2.3.ini"
failures=0

expect() { # expect <exit code> <label> command...
    local code=$1 label=$2 rc
    shift 2
    HOME="$home" env -u XDG_CONFIG_HOME "$check" "$@" >"$home/out.log" 2>&1
    rc=$?
    if [ "$rc" -ne "$code" ]; then
        echo "FAIL $label: exit $rc, expected $code"; cat "$home/out.log"; failures=$((failures + 1))
    else
        echo "ok   $label"
    fi
}

expect 0 "file dialog tests leave ~/.config alone" "$program" --gtest_filter='QtDialogsTest.*'
expect 1 "a rewritten file is found" bash -c 'echo x >>"$HOME/.config/QtProject.conf"'
expect 1 "an added file is found" bash -c 'touch "$HOME/.config/new.conf"'
expect 3 "the command's own failure is kept" bash -c 'exit 3'
[ "$failures" -eq 0 ] && echo "0 failed" || exit 1
