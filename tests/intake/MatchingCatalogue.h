#pragma once

#include "core/AppGlobals.h"
#include "intake/staging/GoodsMatching.h"
#include "support/RowBuilders.h"

#include <QString>

#include <gtest/gtest.h>

// The small catalogue the goods-matching tests run on.
//
//   XY9        goods 连衣裙XY, spec 红/M, unit 件, barcode 690001
//   TW-1/TW-2  two goods sold under the title 韩版连衣裙, and bundle K-TW of that name
//   K1         the one bundle named 情侣套装
//   B1/B2      two goods sharing the barcode 777 (specs 白 and 黑)
//   Q1         goods whose barcode O'Neil holds a quote
//   DUP        one goods number on two rows (specs 甲 and 乙, units 件 and 双)
namespace matching_catalogue {

inline void add()
{
    rows::goods("XY9").name("连衣裙XY").spec("红/M").unit("件").barcode("690001").add();
    rows::goods("TW-1").set("Trade_name", "韩版连衣裙").add();
    rows::goods("TW-2").set("Trade_name2", "韩版连衣裙").add();
    rows::bundle("K-TW").name("韩版连衣裙").add();
    rows::bundle("K1").name("情侣套装").add();
    rows::goods("B1").spec("白").barcode("777").add();
    rows::goods("B2").spec("黑").barcode("777").add();
    rows::goods("Q1").spec("Q规格").barcode("O'Neil").add();
    rows::goods("DUP").spec("甲").unit("件").add();
    rows::goods("DUP").spec("乙").unit("双").add();
}

// The goods-number tags of the settings in memory.
inline void setTitleTags(bool search, const QString &head, const QString &tail)
{
    BaseSettings.bSearchGoodsNO = search;
    BaseSettings.GoodsNOTagHead = head;
    BaseSettings.GoodsNOTagTail = tail;
}

// The five staged values of a matched line, each checked on its own.
inline void expectMatched(const MatchedGoods &got, const MatchedGoods &want, const char *what)
{
    EXPECT_EQ(got.GoodsNO, want.GoodsNO) << what;
    EXPECT_EQ(got.Spec, want.Spec) << what;
    EXPECT_EQ(got.GoodsName, want.GoodsName) << what;
    EXPECT_EQ(got.TradeName, want.TradeName) << what;
    EXPECT_EQ(got.Unit, want.Unit) << what;
}

} // namespace matching_catalogue
