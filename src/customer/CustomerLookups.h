#pragma once

#include <QString>
#include <QStringList>

// The choices the customer editor offers, read fresh at each call.

// Every customer class name (zt_CustomerClass), in table order.
QStringList CustomerClassNames();
// True when zt_CustomerClass holds the class `name` (letter case ignored).
bool CustomerClassExists(const QString &name);

// Every member grade name (zt_member_Grade), in table order.
QStringList MemberGradeNames();
// True when zt_member_Grade holds the grade `name` (letter case ignored).
bool MemberGradeExists(const QString &name);

// The address lists of Local.db: every province; the cities of a province; the towns and
// districts of a province's city. An empty or unknown province or city gives an empty list.
QStringList ProvinceNames();
QStringList CityNames(const QString &province);
QStringList AreaNames(const QString &province, const QString &city);
