/*
 * Fills the goods, customer, class and picture tables and writes small PNG files without going
 * through the program's windows. The functions work on the globals MainConnStr and AppDir, so a
 * test folder has to exist before they are called.
 */
#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QImage>
#include <QString>

// Rows and files for the picker and viewer tests, written straight into the test folder.
namespace pickerfixtures {

inline qint64 addGoods(const QString &goodsNo, const Db::Named &more = {})
{
    Db::Named columns{{QStringLiteral("GoodsNO"), goodsNo}};
    // A caller's own Name wins; otherwise one is made from the number, so G1 becomes G1名.
    bool named = false;
    for (const auto &[column, value] : more.values) {
        columns.add(column, value);
        named = named || column == QLatin1String("Name");
    }
    if (!named)
        columns.add(QStringLiteral("Name"), goodsNo + QStringLiteral("名"));
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Goods"), columns);
}

inline qint64 addCustomer(const QString &customerId, const Db::Named &more = {})
{
    Db::Named columns{{QStringLiteral("customerID"), customerId}};
    for (const auto &[column, value] : more.values)
        columns.add(column, value);
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Customer"), columns);
}

// Level and hasChildren are stored as given, so the caller has to keep them in step with the
// classes added below.
inline void addClass(const QString &code, const QString &name, const QString &father, int level,
                     bool hasChildren, int orderPos = 0)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_GoodsClass"),
                  {{"Code", code},
                   {"Name", name},
                   {"Father", father},
                   {"Level", level},
                   {"bChild", hasChildren ? 1 : 0},
                   {"OrderPos", orderPos}});
}

// A small PNG in the picture folder of the program folder; answers its path.
inline QString addPictureFile(const QString &name, int side = 40)
{
    // Only PIC itself is created; a subfolder used in the name, as in sub/b.png, must be there
    // already.
    QDir(AppDir).mkpath(QStringLiteral("PIC"));
    const QString path = QDir(QDir(AppDir).filePath(QStringLiteral("PIC"))).filePath(name);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path, "PNG");
    return path;
}

// The file is not looked at, so a row can point to a picture that does not exist.
inline void addPictureRow(const QString &goodsNo, const QString &picIndex,
                          const QString &status = QString())
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_Pic_Path"),
                  {{"GoodsNO", goodsNo}, {"PicIndex", picIndex}, {"Status", status}});
}

} // namespace pickerfixtures
