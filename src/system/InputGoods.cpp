#include "system/InputGoods.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "core/SheetAmounts.h"
#include "core/TextHelpers.h"
#include "operations/CustomerRow.h"
#include "operations/StockPostings.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QCheckBox>
#include <QPushButton>

#include <memory>

namespace inputgoods_detail {

using Cell = SheetCellAs;

SheetImportField field(const char *label, const char *box, QStringList columns,
                       Cell as = Cell::Text)
{
    return {{QString::fromUtf8(label), QString::fromUtf8(box)}, std::move(columns), as};
}

// A filled cell's amount, by the rule of every amount typed (its text read by AmountCellText).
// A blank cell is no number.
TypedMoney amountOf(const QString &text)
{
    const TypedMoney amount = ReadTypedMoney(text);
    if (amount.fault == MoneyTextFault::Empty)
        return {0, MoneyTextFault::NotANumber};
    return amount;
}

// Why the cell on sheet row `row` of `column` cannot be written.
QString cellRefusal(int row, const QString &column, MoneyTextFault fault)
{
    return QStringLiteral("第【%1】行【%2】的值%3！")
        .arg(row)
        .arg(column, AmountFaultWords(fault, QStringLiteral("必须为数字")));
}

QString nonNullText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("") : text;
}

// The first cell a run refuses: its data row (from 0), its taken field and why.
struct CellFault
{
    int row = 0;
    int field = 0;
    MoneyTextFault fault = MoneyTextFault::NotANumber;

    bool before(const CellFault &other) const
    {
        return row != other.row ? row < other.row : field < other.field;
    }
};

// The values of the cells of a run as they are read, and the first cell that cannot be
// written. An empty cell of a number field gives 0 only in a column of numbers: a column that
// also holds a text is read as text, where an empty cell is no number either, so such a column
// refuses its first empty cell as well as its first text. Only the rows appended are read, so
// a text in a skipped row (a total row's label) makes no column a column of texts.
class CellChecks
{
public:
    explicit CellChecks(qsizetype fields)
        : m_fields(fields)
    {}

    // The value of the cell of taken field `f` on data row `row`, read from its text (an
    // amount's as AmountCellText gives it).
    QVariant read(int f, int row, SheetCellAs as, const QString &cell)
    {
        if (as == SheetCellAs::Text)
            return QVariant(nonNullText(cell));
        FieldFaults &faults = m_fields[f];
        if (cell.isEmpty()) {
            if (as != SheetCellAs::Number)
                return QVariant();
            if (!faults.firstEmpty)
                faults.firstEmpty = row;
            return QVariant(0.0);
        }
        const TypedMoney amount = amountOf(cell);
        if (amount.ok())
            return QVariant(Db::ToCurrency(amount.value));
        if (!faults.first)
            faults.first = CellFault{row, f, amount.fault};
        if (amount.fault == MoneyTextFault::NotANumber ||
            amount.fault == MoneyTextFault::NotFinite)
            faults.holdsText = true;
        return QVariant();
    }

    std::optional<CellFault> firstFault() const
    {
        std::optional<CellFault> first;
        for (int f = 0; f < m_fields.size(); ++f) {
            const FieldFaults &faults = m_fields.at(f);
            std::optional<CellFault> fault = faults.first;
            if (faults.holdsText && faults.firstEmpty && *faults.firstEmpty < fault->row)
                fault = CellFault{*faults.firstEmpty, f, MoneyTextFault::NotANumber};
            if (fault && (!first || fault->before(*first)))
                first = fault;
        }
        return first;
    }

private:
    struct FieldFaults
    {
        std::optional<CellFault> first;
        std::optional<int> firstEmpty; // of a number field
        bool holdsText = false;
    };
    QList<FieldFaults> m_fields;
};

// Customer values by column name, for their one writer.
std::optional<QString> CustomerValues::*customerMember(const QString &column)
{
    static const QHash<QString, std::optional<QString> CustomerValues::*> members{
        {QStringLiteral("customerID"), &CustomerValues::customerID},
        {QStringLiteral("Name"), &CustomerValues::Name},
        {QStringLiteral("py"), &CustomerValues::py},
        {QStringLiteral("RegTime"), &CustomerValues::RegTime},
        {QStringLiteral("Class"), &CustomerValues::Class},
        {QStringLiteral("Country"), &CustomerValues::Country},
        {QStringLiteral("province"), &CustomerValues::province},
        {QStringLiteral("Tel"), &CustomerValues::Tel},
        {QStringLiteral("Adr"), &CustomerValues::Adr},
        {QStringLiteral("Zip"), &CustomerValues::Zip},
        {QStringLiteral("eMail"), &CustomerValues::eMail},
        {QStringLiteral("QQ"), &CustomerValues::QQ},
        {QStringLiteral("Remark"), &CustomerValues::Remark},
        {QStringLiteral("City"), &CustomerValues::City},
        {QStringLiteral("Area"), &CustomerValues::Area},
        {QStringLiteral("cellphone"), &CustomerValues::cellphone},
        {QStringLiteral("memberGrade"), &CustomerValues::memberGrade},
        {QStringLiteral("memberID"), &CustomerValues::memberID},
        {QStringLiteral("style"), &CustomerValues::style},
        {QStringLiteral("purchasing_power"), &CustomerValues::purchasing_power},
        {QStringLiteral("price_sensitive"), &CustomerValues::price_sensitive},
        {QStringLiteral("feelings"), &CustomerValues::feelings},
    };
    return members.value(column, nullptr);
}

// Customer rows, each of the columns of the run, through the customers' one writer.
SheetImportKind::RowWriter customerWriter(const QStringList &columns)
{
    QList<std::optional<QString> CustomerValues::*> members;
    for (const QString &column : columns) {
        auto member = customerMember(column);
        if (!member)
            throw std::logic_error("customer column without a member: " + column.toStdString());
        members.append(member);
    }
    auto inserter = std::make_shared<CustomerInserter>();
    return [members, inserter](const QVariantList &values) {
        CustomerValues row;
        for (qsizetype i = 0; i < members.size(); ++i)
            row.*members.at(i) = values.at(i).toString();
        inserter->insert(row);
    };
}

SheetImportKind::RowWriter goodsWriter(const QStringList &columns)
{
    const Db::RowInserter inserter(MainConnStr, QStringLiteral("zt_Goods"), columns);
    return [inserter](const QVariantList &values) { inserter.insert(values); };
}

} // namespace inputgoods_detail

const SheetImportKind &GoodsImportKind()
{
    using namespace inputgoods_detail;
    static const SheetImportKind kind{
        {field("商品编号：", "ComboBox1", {"GoodsNO"}),
         field("类别：", "ComboBox2", {"Class"}),
         field("商品名称：", "ComboBox3", {"Name"}),
         field("规格：", "ComboBox4", {"Spec"}),
         field("单位：", "ComboBox5", {"Unit"}),
         field("零售价：", "ComboBox6", {"Price_detail"}, Cell::Money),
         field("进货价：", "ComboBox7", {"Price_cost", "Price_aver"}, Cell::Money),
         field("会员价：", "ComboBox8", {"Price_member"}, Cell::OptionalPrice),
         field("批发价：", "ComboBox9", {"Price_wholesale"}, Cell::OptionalPrice),
         field("自定价1：", "ComboBox15", {"price1"}, Cell::OptionalPrice),
         field("自定价2：", "ComboBox16", {"price2"}, Cell::OptionalPrice),
         field("自定价3：", "ComboBox17", {"price3"}, Cell::OptionalPrice),
         field("库存量：", "ComboBox10", {"Stock"}, Cell::Number),
         field("警戒库存：", "ComboBox11", {"Stocks_warning"}, Cell::Number),
         field("条形码：", "ComboBox12", {"barCode"}),
         field("备注：", "ComboBox13", {"Description"}),
         field("供应商：", "ComboBox14", {"Provider"}),
         field("仓位：", "ComboBox18", {"Stock_Place"}),
         field("产地：", "ComboBox19", {"producingArea"}),
         field("重量：", "ComboBox20", {"weight"}, Cell::Number),
         field("供货商货号：", "ComboBox21", {"ProviderGoodsNO"}),
         field("提成：", "ComboBox22", {"nDedute"}, Cell::Number),
         field("积分：", "ComboBox23", {"nScore"}, Cell::Number),
         field("交易名1：", "ComboBox24", {"Trade_name"}),
         field("交易名2：", "ComboBox25", {"Trade_name2"}),
         field("交易名3：", "ComboBox26", {"Trade_name3"})},
        QStringLiteral("SP"),
        QStringLiteral("“商品编号”为必填写项目,如果没有,请选择“系统自动生成”！"),
        true,
        QStringLiteral("pyCode"),
        false,
        [](const QString &key) { return !key.isEmpty() && !GoodsNoExists(key); },
        &goodsWriter};
    return kind;
}

const SheetImportKind &CustomerImportKind()
{
    using namespace inputgoods_detail;
    static const SheetImportKind kind{
        {field("编号/网名：", "ComboBox1", {"customerID"}),
         field("姓名：", "ComboBox2", {"Name"}),
         field("类别：", "ComboBox3", {"Class"}),
         field("省/州：", "ComboBox4", {"province"}),
         field("联系电话：", "ComboBox5", {"Tel"}),
         field("地址：", "ComboBox6", {"Adr"}),
         field("邮编：", "ComboBox7", {"Zip"}),
         field("邮件地址：", "ComboBox8", {"eMail"}),
         field("QQ/MSN：", "ComboBox9", {"QQ"}),
         field("备注：", "ComboBox10", {"Remark"}),
         field("国家：", "ComboBox11", {"Country"}),
         field("市/县：", "ComboBox12", {"City"}),
         field("镇/区：", "ComboBox13", {"Area"}),
         field("手机：", "ComboBox14", {"cellphone"}),
         field("会员等级：", "ComboBox15", {"memberGrade"}),
         field("会员编号：", "ComboBox16", {"memberID"}),
         field("风格：", "ComboBox19", {"style"}),
         field("购买力：", "ComboBox20", {"purchasing_power"}),
         field("价格敏感：", "ComboBox21", {"price_sensitive"}),
         field("客户印象：", "ComboBox22", {"feelings"})},
        QStringLiteral("KH"),
        QStringLiteral("“网名/编号”为必填写项目,如果没有,请选择“系统自动生成”！"),
        false,
        QStringLiteral("py"),
        true,
        [](const QString &key) { return IsNewCustomerId(key); },
        &customerWriter};
    return kind;
}

bool GoodsNoExists(const QString &goodsNO)
{
    return !goodsNO.isEmpty() && GoodsExists(goodsNO);
}

bool IsNewCustomerId(const QString &key)
{
    return !key.isEmpty() && !FindCustomerByNickname(key);
}

SheetImportRun RunSheetImport(const Sheet::Table &table, const SheetImportKind &kind,
                              const SheetImportRequest &request, int fromRow,
                              const std::function<void()> &stepped)
{
    using namespace inputgoods_detail;
    SheetImportRun run;
    run.nextRow = fromRow;
    const QString keyColumn = request.columns.value(0);
    if (keyColumn.isEmpty() && !request.generateKeys) {
        run.refusal = kind.keyRequired;
        return run;
    }
    // The fields after the key that the request maps, with their sheet columns.
    QList<int> taken;
    QList<int> columnOf;
    for (int f = 0; f < kind.fields.size(); ++f) {
        const QString name = request.columns.value(f);
        const int column = name.isEmpty() ? -1 : table.columnIndex(name);
        if (!name.isEmpty() && column < 0) {
            run.refusal = QStringLiteral("数据表中没有字段【%1】！").arg(name);
            return run;
        }
        columnOf.append(column);
        if (f > 0 && column >= 0)
            taken.append(f);
    }

    // The columns every row sets: the key, the taken fields, the initials of the name, the
    // day of registration, and no value for each price left unmapped that orders would
    // otherwise sell at the column's default of 0.
    QStringList columns{kind.fields.first().columns.first()};
    int nameAt = -1;
    for (int t = 0; t < taken.size(); ++t) {
        const SheetImportField &mapped = kind.fields.at(taken.at(t));
        columns += mapped.columns;
        if (mapped.columns.first() == QStringLiteral("Name"))
            nameAt = t;
    }
    if (nameAt >= 0)
        columns << kind.pinyinColumn;
    if (kind.stampRegTime)
        columns << QStringLiteral("RegTime");
    int unsetPrices = 0;
    for (int f = 1; f < kind.fields.size(); ++f) {
        if (columnOf.at(f) < 0 && kind.fields.at(f).as == Cell::OptionalPrice) {
            columns += kind.fields.at(f).columns;
            unsetPrices += int(kind.fields.at(f).columns.size());
        }
    }

    // Only the rows that are appended are read and checked: a row skipped for its key, such as
    // a total row with no goods number, may hold anything. Whether a row is appended depends on
    // the rows appended before it, so each is written as it comes, and the run's first
    // unreadable cell, if any, rolls all of them back.
    const QString today = Clock::dateText(Clock::today());
    Db::Transaction transaction(MainConnStr);
    const SheetImportKind::RowWriter write = kind.writerFor(columns);
    CellChecks checks(taken.size());
    QVariantList values;
    values.reserve(columns.size());
    for (int row = fromRow; row < table.rowCount(); ++row) {
        QString key;
        if (columnOf.first() >= 0) {
            key = table.rows.cell(row, columnOf.first());
            if (kind.trimKey)
                key = Text::trim(key);
        } else {
            key = GetNextDocumentNo(kind.numberType, true);
        }
        if (kind.isNewKey(key)) {
            values.clear();
            values << key;
            QString name;
            for (int t = 0; t < taken.size(); ++t) {
                const SheetImportField &mapped = kind.fields.at(taken.at(t));
                const int column = columnOf.at(taken.at(t));
                const QVariant value = checks.read(t, row, mapped.as,
                                                   mapped.as == SheetCellAs::Text
                                                       ? table.rows.cell(row, column)
                                                       : AmountCellText(table.rows, row, column));
                for (qsizetype c = 0; c < mapped.columns.size(); ++c)
                    values << value;
                if (t == nameAt)
                    name = value.toString();
            }
            if (nameAt >= 0)
                values << GetPinyinInitials(name);
            if (kind.stampRegTime)
                values << today;
            for (int p = 0; p < unsetPrices; ++p)
                values << QVariant();
            write(values);
            ++run.appended;
        }
        if (stepped)
            stepped();
    }
    if (const std::optional<CellFault> fault = checks.firstFault()) {
        const QString column = table.columns.at(columnOf.at(taken.at(fault->field)));
        const int row = table.sheetRowNumber(fault->row);
        run.refusal = inputgoods_detail::cellRefusal(row, column, fault->fault);
        run.appended = 0;
        return run;
    }
    transaction.commit();
    run.nextRow = table.rowCount();
    return run;
}

SheetImportWindow::SheetImportWindow(const QString &name, const QString &caption,
                                     const QString &hint, const SheetImportKind &kind,
                                     const QString &note, QWidget *owner)
    : ColumnMappingWindow(
          name, caption, hint,
          [&kind] {
              QList<MappingBox> boxes;
              for (const SheetImportField &f : kind.fields)
                  boxes.append(f.box);
              return boxes;
          }(),
          note, owner)
    , m_kind(kind)
{
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &SheetImportWindow::suiButton1Click));
}

void SheetImportWindow::suiButton1Click()
{
    const SheetImportRequest request{chosenColumns(), suiCheckBox1->isChecked()};
    std::unique_ptr<TForm_Importprocess> progress;
    const SheetImportRun run = RunSheetImport(m_table, m_kind, request, m_nextRow, [&] {
        if (!progress)
            progress = ShowImportProgress(this, m_table.rowCount() - m_nextRow);
        progress->step();
    });
    progress.reset();
    if (run.refusal) {
        dialogs().message(*run.refusal);
        return;
    }
    m_nextRow = run.nextRow;
    dialogs().message(QStringLiteral("成功导入：%1条记录！").arg(run.appended));
}

TForm_InputGoods::TForm_InputGoods(QWidget *owner)
    : SheetImportWindow(
          QStringLiteral("Form_InputGoods"), QStringLiteral("货品数据导入"),
          QStringLiteral(
              "在下拉框中选择Excel中对应的字段选项，不是每一项都是必填项，根据实际情况选择，\n"
              "商品编号是必填项，是唯一识别商品的标志，如果没有可选择“系统自动生成”。"),
          GoodsImportKind(), QStringLiteral("*编号重复的记录将忽略。"), owner)
{}
