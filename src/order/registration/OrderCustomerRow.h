// The customer row an order or a cash sale is registered for: the checks before and the
// writing of the window's customer values.
#pragma once

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

// The first customer row of the nickname (letter case ignored, as the column compares):
// RecID, customerID, Name, blacklist.
std::optional<QSqlRecord> FindOrderCustomer(const QString &nickname);

// For a stored nickname, asks whether a customer of another name is the same one and whether
// to trade with a blacklisted one; false when the user stops (the first with a message).
bool ConfirmOrderCustomer(const QString &nickname, const QString &name);

// Column and value pairs of the customer as the window gives them, trimmed.
using OrderCustomerValues = QList<QPair<QString, QString>>;

// A new nickname gets a row of the values, the member grade and the columns `blankOnNewRow`
// empty; a stored one takes the values that are not empty, and its key the case typed.
void WriteOrderCustomer(const QString &nickname, const OrderCustomerValues &values,
                        const QString &memberGrade, const QStringList &blankOnNewRow = {});
