#include "system/InputGoods.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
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
#include <QLocale>
#include <QPushButton>

#include <memory>

namespace inputgoods_detail {

using Cell = SheetCellAs;

SheetImportField field(const char *label, const char *box, QStringList columns,
                       Cell as = Cell::Text)
{
    return {{QString::fromUtf8(label), QString::fromUtf8(box)}, std::move(columns), as};
}

std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// A column of numbers: every filled cell of it reads as a number. A mixed column is text.
bool isNumberColumn(const Sheet::Table &table, int column)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString cell = table.rows.cell(row, column);
        if (!cell.isEmpty() && !numberOf(cell))
            return false;
    }
    return true;
}

QString nonNullText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("") : text;
}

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

void appendCustomer(const QList<QPair<QString, QVariant>> &row)
{
    CustomerValues values;
    for (const auto &[column, value] : row) {
        auto member = customerMember(column);
        if (!member)
            throw std::logic_error("customer column without a member: " + column.toStdString());
        values.*member = value.toString();
    }
    InsertCustomer(values);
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
         field("会员价：", "ComboBox8", {"Price_member"}, Cell::Money),
         field("批发价：", "ComboBox9", {"Price_wholesale"}, Cell::Number),
         field("自定价1：", "ComboBox15", {"price1"}, Cell::Number),
         field("自定价2：", "ComboBox16", {"price2"}, Cell::Number),
         field("自定价3：", "ComboBox17", {"price3"}, Cell::Number),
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
        [](const QList<QPair<QString, QVariant>> &row) {
            Db::Named named;
            for (const auto &[column, value] : row)
                named.add(column, value);
            Db::insertRow(MainConnStr, QStringLiteral("zt_Goods"), named);
        }};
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
        &appendCustomer};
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
    // Each mapped field: its sheet column, and for a number field whether that column holds
    // numbers only.
    QList<int> columnOf;
    QList<bool> numeric;
    for (int f = 0; f < kind.fields.size(); ++f) {
        const QString name = request.columns.value(f);
        const int column = name.isEmpty() ? -1 : table.columnIndex(name);
        if (!name.isEmpty() && column < 0) {
            run.refusal = QStringLiteral("数据表中没有字段【%1】！").arg(name);
            return run;
        }
        columnOf.append(column);
        numeric.append(column >= 0 && kind.fields[f].as == Cell::Number &&
                       isNumberColumn(table, column));
    }
    // The value of field f on a row; nullopt when the cell cannot be read.
    auto valueOf = [&](int f, int row) -> std::optional<QVariant> {
        const QString cell = table.rows.cell(row, columnOf[f]);
        switch (kind.fields[f].as) {
        case Cell::Text:
            return QVariant(nonNullText(cell));
        case Cell::Money:
            if (cell.isEmpty())
                return QVariant();
            if (const auto number = numberOf(cell))
                return QVariant(Db::ToCurrency(*number));
            return std::nullopt;
        case Cell::Number:
            if (cell.isEmpty() && numeric[f])
                return QVariant(0.0);
            if (const auto number = numberOf(cell))
                return QVariant(Db::ToCurrency(*number));
            return std::nullopt;
        }
        return std::nullopt;
    };
    for (int row = fromRow; row < table.rowCount(); ++row)
        for (int f = 1; f < kind.fields.size(); ++f)
            if (columnOf[f] >= 0 && !valueOf(f, row)) {
                run.refusal = QStringLiteral("第【%1】行【%2】的值必须为数字！")
                                  .arg(row + 1)
                                  .arg(table.columns.at(columnOf[f]));
                return run;
            }

    const QString today = Clock::dateText(Clock::today());
    Db::Transaction transaction(MainConnStr);
    for (int row = fromRow; row < table.rowCount(); ++row) {
        QString key;
        if (columnOf[0] >= 0) {
            key = table.rows.cell(row, columnOf[0]);
            if (kind.trimKey)
                key = Text::trim(key);
        } else {
            key = GetNextDocumentNo(kind.numberType, true);
        }
        if (kind.isNewKey(key)) {
            QList<QPair<QString, QVariant>> values{{kind.fields[0].columns.first(), key}};
            for (int f = 1; f < kind.fields.size(); ++f) {
                if (columnOf[f] < 0)
                    continue;
                const QVariant value = *valueOf(f, row);
                for (const QString &column : kind.fields[f].columns)
                    values.append({column, value});
                if (kind.fields[f].columns.first() == QStringLiteral("Name"))
                    values.append({kind.pinyinColumn, GetPinyinInitials(value.toString())});
            }
            if (kind.stampRegTime)
                values.append({QStringLiteral("RegTime"), today});
            kind.append(values);
            ++run.appended;
        }
        if (stepped)
            stepped();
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
