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
};

// The goods number a seller tagged inside an item title: the text between the first head tag
// and the next tail tag, trimmed of blanks and full-width blanks. Empty when the search is off,
// a tag is not configured or a tag is missing from the title (never "未知"). The settings are
// read, never changed.
QString CutGoodsNoFromTitle(const QString &title, TitleCutPolicy policy);

// The numbers of the goods whose name or one of whose three trade names equals `name`: at
// most two, which is enough to tell the one goods of that name from several.
QStringList GoodsNosByName(const QString &name);
