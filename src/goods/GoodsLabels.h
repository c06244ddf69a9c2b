#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

// Goods labels: the rows of the label printout in the table barCode of Local.db (every run
// replaces the rows of the last one), printed with the report "商品标签".

// One label, every value as text.
struct GoodsLabel
{
    QString GoodsNO;
    QString Name;
    QString Spec;
    QString Price_detail;
    QString Price_member;
    QString barCode;
    QString Stock_Place;
};

// The label of the goods `recId`; nullopt when the goods is gone.
std::optional<GoodsLabel> ReadGoodsLabel(qint64 recId);

// Gives barCode its column Stock_Place when an older Local.db lacks it.
void EnsureLabelPlaceColumn();

// Replaces the label rows by one row per goods of `recIds`, in that order; a goods that is
// gone gives none. Answers the number of rows written. One transaction.
int WriteGoodsLabels(const QList<qint64> &recIds);

// Replaces the label rows by `copies` rows of `label` (none when copies is 0 or less).
void WriteLabelCopies(const GoodsLabel &label, int copies);

enum class LabelPrintResult {
    Printed,    // previewed, or sent to the printer when the preview is skipped
    NoRows,     // nothing to print
    NoTemplate, // the report "商品标签" has no template: the rows stay for a later print
    Failed,     // the template could not be read or made no page; `error` says why
};

// Prints the label rows with the template of the report "商品标签".
LabelPrintResult PrintGoodsLabels(QWidget *parent, QString *error = nullptr);
