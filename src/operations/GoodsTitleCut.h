#pragma once

#include <QString>
#include <QStringList>

// Where a title cut takes its settings from and how it reads the two tags.
enum class TitleCutPolicy {
    // The order imports and pasted orders: the settings row of zt_baseInfo, read at each call;
    // both tags are taken as they stand.
    StoredSettings,
    // The platform download, the web collector and the staging window: the settings as they
    // stand in BaseSettings; a head tag "首" stands for the start of the title and a tail tag
    // "尾" for its end.
    PlatformTitles,
    // The companion's registration window: the copy of the settings it took when it was shown,
    // passed in; both tags are taken as they stand. A title is looked up without its blanks, in
    // the cut too.
    WindowCopy,
};

// A window's own copy of the goods-number settings of zt_baseInfo.
struct GoodsNoTags
{
    QString GoodsNOTagHead;
    QString GoodsNOTagTail;
    bool bSearchGoodsNO = false;
    bool bTradeNameAsGoodsName = false;
};

// The goods number a seller tagged inside an item title: the text between the first head tag
// and the next tail tag, trimmed of blanks and full-width blanks. Empty when the search is off,
// a tag is not configured or a tag is missing from the title (never "未知"). The settings are
// read, never changed. `windowCopy` serves TitleCutPolicy::WindowCopy only.
QString CutGoodsNoFromTitle(const QString &title, TitleCutPolicy policy,
                            const GoodsNoTags &windowCopy = {});

// The numbers of the goods whose name or one of whose three trade names equals `name`: at
// most two, which is enough to tell the one goods of that name from several.
QStringList GoodsNosByName(const QString &name);
