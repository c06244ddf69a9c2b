#pragma once

#include "core/TextHelpers.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A goods row of zt_Goods as the goods editor reads and writes it. Every other table knows a
// goods by its number (GoodsNO), so a changed number is carried into them with the row.

// The boxes of the goods editor, as text (numbers as typed; money read back in the general
// number form, an empty text for a column holding no value) and the consignment flag. Stock
// and OrderCount are not here: only stock postings and reservations write them.
struct GoodsEntry
{
    QString Class;
    QString GoodsNO;
    QString Status;
    QString Name;
    QString Spec;
    QString Unit;
    QString Price_cost;
    QString Price_detail;
    QString Price_wholesale;
    QString Price_member;
    QString price1;
    QString price2;
    QString price3;
    QString Price_aver;
    QString StockCheck; // opening quantity, kept as text; empty stays empty
    QString Stocks_warning;
    QString nScore;
    QString nDedute;
    QString Stock_Place;
    QString producingArea;
    QString weight;
    QString barCode;
    QString KeepTime;
    QString Provider;
    QString ProviderGoodsNO;
    QString Trade_name;
    QString Trade_name2;
    QString Trade_name3;
    QString Description;
    QString Remark;
    bool bOutSnd = false;
};

// One goods row read for the editor: its boxes and its stock line.
struct LoadedGoods
{
    qint64 RecID = 0;
    GoodsEntry entry;
    double Stock = 0;
    double OrderCount = 0;
};

// The row `recId` (RecID as decimal text); nullopt unless exactly one row has it.
std::optional<LoadedGoods> ReadGoodsForEdit(const QString &recId);

// The RecID of the first goods numbered `goodsNo` (letter case ignored); nullopt when none.
std::optional<qint64> FindGoodsRecID(const QString &goodsNo);

// "库存：5，订购量：2": the editor's stock line of an existing goods.
QString GoodsStockLine(double stock, double orderCount);

// The user's names of the custom prices 自定价1 to 自定价3 (DefineFieldName of their
// zt_MyField rows of Type 'Goods'); nullopt for a price without a row.
std::array<std::optional<QString>, 3> GoodsCustomPriceNames();

struct GoodsSaveResult
{
    enum class Status {
        Saved,
        EmptyNumber,      // "编号不能为空！"
        DuplicateNumber,  // "编号不能重复！"
        DuplicateBarcode, // "条码不能重复！"
        NotANumber,       // a number box whose text is no number of its column
        MissingRow,       // the edited row was deleted meanwhile
    };
    Status status = Status::Saved;
    QString column;   // the column of the box to go back to; empty when saved
    QString message;  // what the editor shows; empty when saved
    qint64 recId = 0; // the row written

    bool saved() const { return status == Status::Saved; }
};

// What the goods editor's save does. `editGoodsNo` and `editRecId` name the edited goods; an
// empty `editGoodsNo` saves a new goods (a copy too) and `editRecId` is then not used.
//
// Every text is trimmed, and an empty purchase, retail or cost price, points, commission,
// reorder level or weight counts as 0; an empty 批发价, 会员价 or custom price stores no value,
// so orders take the retail price for it (FallsBackToRetailPrice), and the opening quantity
// stays empty. The number must not be empty nor held by
// another goods, a non-empty barcode not held by another goods (the edited row itself does
// not count); a number box must hold a number of its column (the reorder level a whole
// number). Then the row is written with pyCode from the name and the trade names without
// half-width blanks, the class, origin and shelf life become the newest recent values, and a
// changed number is carried into every table that holds it (RenameGoodsNO). All of it runs in
// one transaction: a refusal or a database error (thrown) leaves everything as it was. The
// pinyin code is made by `pinyinCode` (the companion has its own).
using PinyinCodeOf = QString (*)(const QString &name);
GoodsSaveResult SaveGoods(const GoodsEntry &entry, const QString &editGoodsNo,
                          const QString &editRecId, PinyinCodeOf pinyinCode = &GetPinyinInitials);

// The code lists the goods editor offers, each in the order of its Hot column.
enum class GoodsChoiceList { Unit, Spec, Color, Place, Provider };

// The values of a list as stored.
QStringList GoodsChoices(GoodsChoiceList list);
// The values that contain `keyword` (letter case of A to Z ignored; % and _ are plain
// characters); every value for an empty keyword.
QStringList GoodsChoicesContaining(GoodsChoiceList list, const QString &keyword);
