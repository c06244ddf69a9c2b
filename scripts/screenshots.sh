#!/usr/bin/env bash
# Takes screenshots of Kelvo as a new user sees it, on a virtual display (Xvfb) of the smallest
# size the windows are made for (1366×768) with the desktop language set to English: the main
# window with its navigation page (main-window.png), the shop list (shop-list.png), a message
# of the shop list (message-box.png), the exit question (exit-question.png) and the file dialog
# of 数据备份 (file-dialog.png); then, over a small generated shop, the three order windows:
# 订单审核 (order-review.png), 订单查询 (order-search.png) and 发货出库 (order-shipping.png), the
# ship dialog of 发货确认 (ship-dialog.png), the goods list (goods-list.png) and 订单登记
# (order-entry.png); then the windows whose figures must show whole: 批量发货 over the ticked
# orders of 发货出库 (batch-ship.png), the customer file (customer-file.png), 当前库存
# (current-stock.png) with 出入库记录 of its first goods (stock-records.png), 货品入库 with a
# typed line (stock-in.png), the 入库单 browser (stock-in-bills.png), 订单登记 with a goods line
# (order-entry-line.png) and 退货入库 of a finished order from 订单查询 (return-goods.png).
# Clicks are placed for 1366×768; the variables named at each step move them.
#
#   scripts/screenshots.sh [build folder] [output folder]
#
# The build folder defaults to ./build (kelvo and its data files in build/bin), the output
# folder to <build folder>/screenshots. Kelvo runs on a copy of build/bin with two sample
# shops and settings of its own, so neither the build's data nor the user's settings change;
# the order windows run on a second copy filled by build/bench/make_shop. Needs the packages
# of scripts/install-deps.sh (xvfb, xdotool, imagemagick, sqlite3).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/screenshots}"
for tool in Xvfb xdotool import sqlite3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
[ -x "$build/bin/kelvo" ] || { echo "no $build/bin/kelvo: build first" >&2; exit 1; }
[ -x "$build/bench/make_shop" ] || { echo "no $build/bench/make_shop: build first" >&2; exit 1; }
mkdir -p "$out"

work="$(mktemp -d)"
xvfb_pid=""
kelvo_pid=""
cleanup() {
    [ -n "$kelvo_pid" ] && kill "$kelvo_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A program folder of its own, with two shops: one that sends from its own address.
cp -r "$build/bin" "$work/program"
# A second one with a small generated shop (the same rows every time) for the order windows.
cp -r "$build/bin" "$work/orders"
"$build/bench/make_shop" --replace --orders 2000 --lines 6000 --customers 500 --goods 300 \
    "$work/orders" >"$work/make_shop.log" 2>&1
# The first start's offer to bring in the 2.1 edition's data is not part of these shots.
for folder in "$work/program" "$work/orders"; do
    sqlite3 "$folder/db23.db" "UPDATE zt_baseInfo SET upgrade = 1"
done
# The goods 订单登记 takes a line of costs 642.33, a price that must show whole.
sqlite3 "$work/orders/db23.db" "UPDATE zt_Goods SET Price_detail = 642.33 WHERE GoodsNO =
    (SELECT GoodsNO FROM zt_Goods ORDER BY length(GoodsNO) DESC LIMIT 1)"
sqlite3 "$work/program/db23.db" <<'SQL'
INSERT INTO zt_Shop (Name, Type, Linkman, Tel, bSndAdr) VALUES ('杭州旗舰店', '淘宝网', '张三', '0571-88886666', 1);
INSERT INTO zt_Shop (Name, Type, Linkman, Tel, bSndAdr) VALUES ('上海小铺', '拍拍网', '李四', '021-55552222', 0);
SQL

# The virtual display; Xvfb writes the number it took.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# An English desktop: Qt's own texts must still be Chinese.
export LANG=C LC_ALL=C LANGUAGE=
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
export QT_QPA_PLATFORM=xcb
# No sandbox switch here: as root Kelvo starts the browser engine without it by itself.

# Starts Kelvo on the program folder $1 and waits for its main window, laid out and focused.
start_kelvo() {
    "$1/kelvo" >"$work/kelvo.log" 2>&1 &
    kelvo_pid=$!
    main="$(timeout 30 xdotool search --sync --onlyvisible --pid "$kelvo_pid" --name 'Zorbin V2.3' |
        head -n1)"
    # No window manager runs here: make the window fill the screen as a maximised one does.
    xdotool windowmove "$main" 0 0 windowsize "$main" 1366 768
    sleep 2
    xdotool windowfocus --sync "$main"
    sleep 0.5
}

start_kelvo "$work/program"

shot() {
    sleep 1.5
    import -window root "$out/$1.png"
    echo "$out/$1.png"
}

shot main-window

# 目录[&L] › 店铺目录: the menu opens on its first item.
xdotool key alt+l
sleep 0.5
xdotool key Return
shot shop-list

# 查询 with the search box empty: the shop list's message, centred over the list.
xdotool mousemove 335 109 click 1
shot message-box
xdotool key Return
sleep 0.5

# Ctrl+E from the list asks "确定退出系统吗？" with 确定 and 取消; Escape answers 取消.
xdotool mousemove 640 400 click 1
sleep 0.3
xdotool key ctrl+e
shot exit-question
xdotool key Escape
sleep 0.5

# 系统[&M] › 数据备份 (the menu opens on it): Qt's own file dialog, in Chinese.
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key alt+m
sleep 0.5
xdotool key Return
shot file-dialog
xdotool key Escape
sleep 0.5

# The order windows over the generated shop: F2 第②步.订单审核, F6 订单查询, F3 第③步.发货出库;
# each opens with its list loaded and its first row selected.
kill "$kelvo_pid"
wait "$kelvo_pid" 2>/dev/null || true
kelvo_pid=""
start_kelvo "$work/orders"
# Presses the key of a command in the main window and takes the window it opens after the
# given seconds: seconds, then key, shot...
open_windows() {
    local wait=$1
    shift
    while [ $# -gt 0 ]; do
        xdotool windowfocus --sync "$main"
        sleep 0.3
        xdotool key "$1"
        sleep "$wait"
        shot "$2"
        shift 2
    done
}
# The first order window starts the browser engine of its web tab: it takes longest.
open_windows 10 F2 order-review
open_windows 3 F6 order-search F3 order-shipping

# 发货确认 (foot of the right-hand panel at 1366×768; SHIP_X and SHIP_Y move the click) on the
# selected order of 发货出库: the ship dialog (a zero-cost question first is answered 确定).
xdotool mousemove "${SHIP_X:-1292}" "${SHIP_Y:-726}" click 1
sleep 1
if xdotool search --onlyvisible --name '^请确认$' >/dev/null 2>&1; then
    xdotool key Return
    sleep 1
fi
shot ship-dialog
xdotool key Escape
sleep 0.5

# Ctrl+G 货品目录 and F1 订单登记 (手工新建).
open_windows 3 ctrl+g goods-list F1 order-entry

# 订单登记 with a goods line: the goods number typed into the first line of its grid (the grid
# stands under the order fields; LINE_X and LINE_Y move the click), then Enter, and 12 typed
# into 数量: a price of 642.33 and an amount of 7707.96.
goods_no="$(sqlite3 "$work/orders/db23.db" "SELECT GoodsNO FROM zt_Goods ORDER BY length(GoodsNO) DESC LIMIT 1")"
xdotool mousemove "${LINE_X:-240}" "${LINE_Y:-407}" click 1
sleep 0.5
xdotool type --delay 50 "$goods_no"
xdotool key Return
xdotool type --delay 50 "12"
shot order-entry-line
xdotool key Escape

# 批量发货: F3 again, every order selected (Ctrl+A in the list) and ticked with the list's menu
# item 选择, then 发货确认.
xdotool windowfocus --sync "$main"
xdotool key F3
sleep 2
xdotool mousemove "${LIST_X:-500}" "${LIST_Y:-160}" click 1
xdotool key ctrl+a
sleep 0.3
xdotool key Menu
sleep 0.5
xdotool key Down Return
sleep 0.5
xdotool mousemove "${SHIP_X:-1292}" "${SHIP_Y:-726}" click 1
sleep 1
# A courier's waybill number typed into 包裹单号 of the first order.
xdotool mousemove "${WAYBILL_X:-815}" "${WAYBILL_Y:-181}" click 1
sleep 0.3
xdotool type --delay 50 "ZT7000000123456"
xdotool key Tab
shot batch-ship
# 取消 under the grid (Escape would only end the typing in a cell).
xdotool mousemove "${CANCEL_X:-1034}" "${CANCEL_Y:-530}" click 1
sleep 0.5

# F5 客户管理, F9 当前库存; from the stock list's menu (its first row) 出入明细: 出入库记录.
open_windows 3 F5 customer-file F9 current-stock
xdotool mousemove "${STOCK_X:-500}" "${STOCK_Y:-130}" click 1
sleep 0.3
xdotool key Menu
sleep 0.5
xdotool key Down Down Down Return
shot stock-records
xdotool key Escape
sleep 0.5

# F10 货品入库 with a line: the goods number into 编号 of the first line, then its 数量 and 单价
# (the cells of the first line at ENTRY_Y; ENTRY_X, COUNT_X and PRICE_X their columns).
xdotool windowfocus --sync "$main"
xdotool key F10
sleep 2
type_cell() {
    xdotool mousemove "$1" "${ENTRY_Y:-193}" click 1
    sleep 0.3
    xdotool type --delay 50 "$2"
    xdotool key Return
    sleep 0.3
}
type_cell "${ENTRY_X:-350}" "$goods_no"
type_cell "${COUNT_X:-888}" 1200
type_cell "${PRICE_X:-950}" 1234.56
shot stock-in
xdotool key Escape
sleep 0.5
if xdotool search --onlyvisible --name '^请确认$' >/dev/null 2>&1; then
    xdotool key Return
    sleep 0.5
fi

# 库存 › 入库管理 › 入库单查询.
xdotool windowfocus --sync "$main"
xdotool key alt+s
sleep 0.5
xdotool key Return Down Return
shot stock-in-bills

# 订单查询 (F6): the tree's node 状态 › 交易完成 lists the finished orders with the first one
# selected; then 退货入库 at the top of the right-hand panel.
xdotool windowfocus --sync "$main"
xdotool key F6
sleep 2
xdotool mousemove "${DONE_X:-70}" "${DONE_Y:-426}" click 1
sleep 2
xdotool mousemove "${RETURN_X:-1296}" "${RETURN_Y:-190}" click 1
shot return-goods
xdotool key Escape
