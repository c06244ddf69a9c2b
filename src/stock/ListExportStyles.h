#pragma once

#include "ui/ExportGridToExcel.h"

#include <QString>
#include <QStringList>

class QTableView;

// The list exports of the current stock, cash-on-delivery collection, monthly postage and bulk
// SMS windows: the list as it shows it, every column (hidden ones 2 wide), cells trimmed, 10-point
// 宋体, the title row on grey, and the texts also left on the clipboard. They differ only in the
// columns written as text, chosen by the column titles of `list`.

// The columns titled 货品编号 or 品名 (current stock, bulk SMS).
ListExportStyle GoodsColumnsExportStyle(const QTableView *list);
// Every column but the one titled 金额 (cash-on-delivery collection).
ListExportStyle CollectionExportStyle(const QTableView *list);
// Every column but the one titled 邮资 (monthly postage settlement).
ListExportStyle PostageExportStyle(const QTableView *list);
// Every column but the one titled `numberCaption`; the two above with their titles.
ListExportStyle AllButOneTextExportStyle(const QTableView *list, const QString &numberCaption);
