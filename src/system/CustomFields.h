#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The custom fields of zt_MyField (customer free fields, goods custom prices) and the
// remembered layout values of MyStyle, as their two editors change them. Rows are found by
// their row number; the editors add and delete none.

inline constexpr int MyFieldChoiceCount = 5;

struct MyFieldRecord
{
    qint64 rowId = 0;
    QString DefineField;
    QString DefineFieldName;
    QStringList choices; // ItemForSelect1 .. ItemForSelect5, always five
    bool operator==(const MyFieldRecord &other) const = default;
};

// The rows of one type ("Customer" or "Goods") in the database's order.
QList<MyFieldRecord> ReadMyFields(const QString &type);
// Writes caption and choices of each record, in one transaction.
void SaveMyFields(const QList<MyFieldRecord> &records);

struct StyleValueRecord
{
    qint64 rowId = 0;
    QString Type;
    QString Remark;
    QString valueText; // as shown and edited
    bool operator==(const StyleValueRecord &other) const = default;
};

// Every MyStyle row in the database's order.
QList<StyleValueRecord> ReadStyleValues();
// Writes the values of the records, in one transaction. A value that is no whole number is
// refused before anything is written: the answer is the message that names it.
std::optional<QString> SaveStyleValues(const QList<StyleValueRecord> &records);
