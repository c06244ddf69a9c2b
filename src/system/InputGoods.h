#pragma once

#include "platform/sheet/SheetReader.h"
#include "ui/ColumnMappingWindow.h"

#include <QVariant>

#include <functional>
#include <optional>

// How a mapped cell is written. Every amount must be one a currency column keeps as the sheet
// holds it (ReadTypedMoney on AmountCellText: a number cell by the number it holds).
enum class SheetCellAs {
    Text,   // as it stands; "" for an empty cell
    Money,  // a decimal amount; an empty cell leaves the column empty (NULL)
    // A price orders replace by the retail price while it holds no value
    // (FallsBackToRetailPrice): as Money, and a field left unmapped stores no value too, as the
    // goods editor stores an empty box; a 0 in the sheet stays 0.
    OptionalPrice,
    Number, // a decimal amount; an empty cell of a column of numbers gives 0
};

// One field of an import: its box on the window and the columns its cell is written to.
struct SheetImportField
{
    MappingBox box;
    QStringList columns;
    SheetCellAs as = SheetCellAs::Text;
};

// What sets one kind of import (goods, customers) apart. The first field is the key.
struct SheetImportKind
{
    QList<SheetImportField> fields;
    QString numberType;        // the numbering type of generated keys
    QString keyRequired;       // the message when the key is neither mapped nor generated
    bool trimKey = false;      // blanks and control characters around the key are dropped
    QString pinyinColumn;      // takes the initials of the Name field when it is mapped
    bool stampRegTime = false; // RegTime: today, "yyyy-MM-dd"
    // Whether the key may be appended: not empty and not present yet.
    std::function<bool(const QString &key)> isNewKey;
    // Appends one row: its values in the order of the columns the writer was made for.
    using RowWriter = std::function<void(const QVariantList &values)>;
    // The writer of a run's rows, which all set the same `columns`: made once per run, so
    // that one statement serves every row.
    std::function<RowWriter(const QStringList &columns)> writerFor;
};

const SheetImportKind &GoodsImportKind();
const SheetImportKind &CustomerImportKind();

// The sheet's column for each field of the kind ("" leaves the field out), and whether keys
// are generated where no key column is named.
struct SheetImportRequest
{
    QStringList columns;
    bool generateKeys = false;
};

struct SheetImportRun
{
    std::optional<QString> refusal; // nothing was written
    int appended = 0;
    int nextRow = 0; // the first sheet row not taken
};

// Appends each row from `fromRow` on whose key is new, within one transaction, generated
// numbers included. Every mapped column must be named by the sheet, and every cell of an amount
// field of an appended row an amount a currency column keeps; rows skipped for their key (a
// total row without a goods number, say) are not checked. A refusal names the row by the number
// the spreadsheet shows beside it and leaves no row and no spent number; so does a failure,
// which throws. Every cell is read once. `stepped` is called once per row taken, appended or
// skipped.
SheetImportRun RunSheetImport(const Sheet::Table &table, const SheetImportKind &kind,
                              const SheetImportRequest &request, int fromRow,
                              const std::function<void()> &stepped = {});

// Whether a goods row carries the number `goodsNO`; false for an empty number, without asking
// the database.
bool GoodsNoExists(const QString &goodsNO);

// Whether `key` is a customer key no row carries yet; false for an empty key.
bool IsNewCustomerId(const QString &key);

// The window of one kind of import: its run, with the progress window, on 确定.
class SheetImportWindow : public ColumnMappingWindow
{
    Q_OBJECT

public:
    void suiButton1Click(); // 确定[&O]

protected:
    SheetImportWindow(const QString &name, const QString &caption, const QString &hint,
                      const SheetImportKind &kind, const QString &note, QWidget *owner);

private:
    const SheetImportKind &m_kind;
};

// "货品数据导入": goods rows from a sheet.
class TForm_InputGoods : public SheetImportWindow
{
    Q_OBJECT

public:
    explicit TForm_InputGoods(QWidget *owner = nullptr);
};
