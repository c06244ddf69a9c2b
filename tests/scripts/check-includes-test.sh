#!/usr/bin/env bash
# The include check on small trees: a clean tree passes; an include of a higher folder fails
# and names the offending line.
set -u
check="$1/scripts/check-includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

expect() { # expect <exit code> <expected output line or ""> <label>
    local code=$1 line=$2 label=$3 out rc
    out=$("$check" "$tree/src" 2>&1); rc=$?
    if [ "$rc" -ne "$code" ]; then
        echo "FAIL $label: exit $rc, expected $code"; echo "$out"; failures=$((failures + 1))
    elif [ -n "$line" ] && ! grep -qxF "$line" <<<"$out"; then
        echo "FAIL $label: missing line: $line"; echo "$out"; failures=$((failures + 1))
    elif [ -z "$line" ] && [ -n "$out" ]; then
        echo "FAIL $label: unexpected output"; echo "$out"; failures=$((failures + 1))
    else
        echo "ok   $label"
    fi
}

mkdir -p "$tree/src/platform/db" "$tree/src/core" "$tree/src/catalogue" "$tree/src/goods" \
         "$tree/src/order/review" "$tree/src/order/registration" "$tree/src/shell"
printf '#pragma once\n#include <QString>\n' > "$tree/src/core/AppGlobals.h"
printf '#include "platform/db/Database.h"\n#include "core/AppGlobals.h"\n' > "$tree/src/goods/Goods.cpp"
printf '#include "order/registration/Detail.h"\n#include "goods/Goods.h"\n' > "$tree/src/order/review/Contact.cpp"
printf '#include "platform/db/Database.h"\n' > "$tree/src/platform/db/Database.cpp"
expect 0 "" "lower and own ranks only"

printf '#include <QString>\n  #include "core/AppGlobals.h"\n' > "$tree/src/platform/db/Database.cpp"
expect 1 'platform/db/Database.cpp:2: #include "core/AppGlobals.h" (platform may not include core)' \
    "platform including core"

printf '#include "platform/db/Database.h"\n' > "$tree/src/platform/db/Database.cpp"
printf '#include "catalogue/ShopList.h"\n#include "goods/EditGoods.h"\n' > "$tree/src/catalogue/SelGoods.cpp"
expect 1 'catalogue/SelGoods.cpp:2: #include "goods/EditGoods.h" (catalogue may not include goods)' \
    "catalogue including goods"

rm "$tree/src/catalogue/SelGoods.cpp"
printf '#include "order/shipping/Fahuo.h"\n' > "$tree/src/order/registration/Detail.h"
expect 1 'order/registration/Detail.h:1: #include "order/shipping/Fahuo.h" (order/registration may not include order/shipping)' \
    "a sibling folder of a higher rank"

rm "$tree/src/order/registration/Detail.h"
printf '#include "catalogue/ShopList.h"\n' > "$tree/src/shell/MainCommands.cpp"
expect 1 'shell/MainCommands.cpp:1: #include "catalogue/ShopList.h" (shell may not include catalogue)' \
    "shell including a subsystem"

[ "$failures" -eq 0 ] || exit 1
# The project's own tree passes.
"$check" "$1/src" || { echo "FAIL the project's sources"; exit 1; }
echo "ok   the project's sources"
