#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetWriter.h"
#include "support/SourcePaths.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures: texts printed as UTF-8.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The order sheet of the Excel order import tests: fixtures/orders.xls (sheets "说明" and
// "订单"), and the same rows written as .xlsx by the test.
namespace excelorders {

inline QString xlsPath()
{
    return QDir(QString::fromUtf8(ZorbinTestSourceDir))
        .filePath(QStringLiteral("intake/capture/fixtures/orders.xls"));
}

// The rows of the sheet "订单", titles first; numbers stand as their text.
inline QList<QStringList> sheetRows()
{
    return {{"网名", "姓名", "电话", "地址", "店铺", "商品号", "品名", "规格", "数量", "单价", "备注"},
            {"buyerA", "张三", "13900000001", "文一路1号", "小店", "G1", "", "", "2", "10.5", "急"},
            {"buyerA", "张三", "13900000001", "文一路1号", "小店", "", "茶杯", "", "1", "3", ""},
            {"", "李四", "13900000002", "文二路2号", "", "", "", "", "1", "1", ""}};
}

// Writes `rows` as the sheet "订单" (after an empty sheet "说明") of a new .xlsx at `path`; cells
// of the columns 数量 and 单价 that read as numbers are written as numbers.
inline void writeXlsx(const QString &path, const QList<QStringList> &rows = sheetRows())
{
    Sheet::WorkbookWriter writer(path);
    ASSERT_TRUE(writer.addSheet(QStringLiteral("说明")));
    ASSERT_TRUE(writer.addSheet(QStringLiteral("订单")));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &text = rows.at(r).at(c);
            bool number = false;
            const double value = text.toDouble(&number);
            if (r > 0 && number && c >= 8 && c <= 9)
                writer.writeNumber(r, c, value);
            else if (!text.isEmpty())
                writer.writeText(r, c, text);
        }
    }
    QString error;
    ASSERT_TRUE(writer.save(&error)) << error.toStdString();
}

// A staged order written straight into the staging tables, with its lines.
struct StagedLine
{
    QString goodsNO;
    QString name;
    double count = 1;
    double price = 0;
    double dis = 1;
    QString spec;
    QString unit;
    QString remark;
};

inline void stage(const QString &key, const QString &nickname, const QList<StagedLine> &lines = {},
                  const Db::Named &more = {})
{
    Db::Named header{{"TradeID", key}, {"CustomerID", nickname}, {"bInput", 0}};
    header.values.append(more.values);
    Db::insertRow(LocalConnStr, "InputTrade_Excel", header);
    for (const StagedLine &line : lines)
        Db::insertRow(LocalConnStr, "InputTradeDetail_Excel",
                      {{"TradeID", key},
                       {"GoodsNO", line.goodsNO},
                       {"GoodsName", line.name},
                       {"Spec", line.spec},
                       {"Unit", line.unit},
                       {"Price", line.price},
                       {"Count", line.count},
                       {"Dis", line.dis},
                       {"Total", line.price * line.count},
                       {"Remark", line.remark}});
}

// The settings refuse orders of black-listed buyers.
inline void refuseBlackListed()
{
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bRefuseBlackList = 1");
}

inline qint64 localCount(const QString &table, const QString &key)
{
    return Db::scalar(LocalConnStr,
                      QStringLiteral("SELECT count(*) FROM %1 WHERE TradeID = ?").arg(table), {key})
        .toLongLong();
}

} // namespace excelorders
