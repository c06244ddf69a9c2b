#include "customer/CustomerMerge.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "customer/Customer.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"
#include "ui/LayoutList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace CustomerMerge_detail {

struct MergeField
{
    int row;
    const char *caption;
    const char *control;
    const char *column;
    int span; // columns of the grid the box takes
};

// In the order the merged row is written.
const MergeField mergeFields[] = {
    {1, "网名：", "suiComboBox1", "customerID", 1},
    {1, "姓名：", "suiComboBox2", "Name", 1},
    {1, "类别：", "suiComboBox3", "Class", 1},
    {2, "省/州：", "suiComboBox5", "province", 1},
    {2, "城市：", "suiComboBox6", "City", 1},
    {2, "城区：", "suiComboBox7", "Area", 1},
    {3, "地址：", "suiComboBox8", "Adr", 5},
    {4, "邮编：", "suiComboBox9", "Zip", 1},
    {4, "电话：", "suiComboBox10", "Tel", 1},
    {4, "手机：", "suiComboBox11", "cellphone", 1},
    {5, "Email：", "suiComboBox12", "eMail", 1},
    {5, "QQ/MSN：", "suiComboBox13", "QQ", 1},
    {5, "会员等级：", "suiComboBox14", "memberGrade", 1},
    {6, "会员编号：", "suiComboBox15", "memberID", 1},
    {6, "消费积分：", "suiComboBox16", "score", 1},
    {7, "风格：", "suiComboBox17", "style", 1},
    {7, "购买力：", "suiComboBox18", "purchasing_power", 1},
    {7, "价格敏感：", "suiComboBox19", "price_sensitive", 1},
    {8, "客户印象：", "suiComboBox20", "feelings", 1},
    {6, "预存余额：", "suiComboBox21", "preDeposit", 1},
    {10, "交易次数：", "suiComboBox26", "times", 1},
    {8, "交易额：", "suiComboBox27", "amount", 1},
    {8, "交易额(含邮资)：", "suiComboBox28", "amount_include_ship", 1},
    {9, "自定义1：", "suiComboBox22", "Reserved1", 1},
    {9, "自定义2：", "suiComboBox23", "Reserved2", 1},
    {9, "自定义3：", "suiComboBox24", "Reserved3", 1},
    {11, "备注：", "suiComboBox25", "Remark", 5},
    {10, "分销商号：", "suiComboBox29", "FX_uID", 1},
};

const QStringList numberColumns = {QStringLiteral("score"), QStringLiteral("preDeposit"),
                                   QStringLiteral("times"), QStringLiteral("amount"),
                                   QStringLiteral("amount_include_ship")};

QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace CustomerMerge_detail

TForm_CustomerMerge::TForm_CustomerMerge(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_CustomerMerge"));
    setWindowTitle(QStringLiteral("合并客户"));
    buildUi();
}

void TForm_CustomerMerge::buildUi()
{
    using namespace CustomerMerge_detail;
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    QMap<int, int> nextColumn;
    for (const MergeField &field : mergeFields) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(field.control));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        const int column = nextColumn.value(field.row);
        grid->addWidget(new QLabel(QString::fromUtf8(field.caption), this), field.row, column);
        grid->addWidget(combo, field.row, column + 1, 1, field.span);
        nextColumn[field.row] = column + 1 + field.span;
        m_fields.append({QString::fromLatin1(field.column), combo});
    }
    CheckBox1 = new QCheckBox(QStringLiteral("黑名单"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(CheckBox1, 10, nextColumn.value(10) + 1);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn4 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn4);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm_CustomerMerge::Timer1Timer);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerMerge::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_CustomerMerge::BitBtn4Click);
}

QComboBox *TForm_CustomerMerge::comboOf(const QString &column) const
{
    for (const auto &field : m_fields) {
        if (field.first == column)
            return field.second;
    }
    return nullptr;
}

void TForm_CustomerMerge::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_CustomerMerge::FormShow()
{
    using namespace CustomerMerge_detail;
    const QString byRecId = QStringLiteral("SELECT * FROM zt_Customer WHERE RecID = ?");
    const Db::Rows first = Db::select(MainConnStr, byRecId, {FirstRecID});
    if (!first.isEmpty()) {
        FirstCustomerID = first.first().value(QStringLiteral("customerID")).toString();
        for (const auto &[column, combo] : m_fields) {
            combo->clear();
            combo->addItem(RecordTableModel::valueText(first.first().value(column)));
            if (!numberColumns.contains(column))
                combo->setEditText(combo->itemText(0));
        }
    }
    const Db::Rows second = Db::select(MainConnStr, byRecId, {SecondRecID});
    if (!second.isEmpty()) {
        SecondCustomerID = second.first().value(QStringLiteral("customerID")).toString();
        for (const auto &[column, combo] : m_fields) {
            const QString shown = combo->currentText();
            combo->addItem(RecordTableModel::valueText(second.first().value(column)));
            combo->setEditText(shown);
        }
    }
    comboOf(QStringLiteral("score"))->setEditText(plainNumber(ScoreSum));
    comboOf(QStringLiteral("preDeposit"))->setEditText(plainNumber(PreDepositSum));
    comboOf(QStringLiteral("times"))->setEditText(plainNumber(TimesSum));
    comboOf(QStringLiteral("amount"))->setEditText(plainNumber(AmountSum));
    comboOf(QStringLiteral("amount_include_ship"))->setEditText(plainNumber(AmountInclShipSum));
    Confirmed = 0;
    Countdown = 10;
    CheckBox1->setChecked(false);
}

void TForm_CustomerMerge::BitBtn1Click()
{
    const QString nickname = comboOf(QStringLiteral("customerID"))->currentText();
    if (nickname.isEmpty()) {
        dialogs().warning(QStringLiteral("客户网名不能为空！"));
        return;
    }
    if (nickname != FirstCustomerID && nickname != SecondCustomerID &&
        Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_Customer WHERE customerID = ?"),
                   {nickname})) {
        dialogs().warning(QStringLiteral("客户网名重复，请重新选择！"));
        return;
    }
    writeMerge(nickname);
    Confirmed = 1;
    BitBtn1->setEnabled(false);
    BitBtn4->setEnabled(false);
    Timer1->start();
}

void TForm_CustomerMerge::writeMerge(const QString &nickname)
{
    using namespace CustomerMerge_detail;
    Db::Named row;
    for (const auto &[column, combo] : m_fields) {
        const QString text = combo->currentText();
        if (!numberColumns.contains(column)) {
            row.add(column, text);
            continue;
        }
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (!text.trimmed().isEmpty() && !ok)
            throw std::runtime_error(QStringLiteral("“%1”不是有效的数值").arg(text).toStdString());
        const QVariant value = text.trimmed().isEmpty() ? QVariant() : QVariant(number);
        row.add(column, column == QStringLiteral("times") ? QVariant(qRound(number)) : value);
    }
    // Carried over from both old rows: the profit summed, the later last trade, the remark
    // hint when either had it.
    const Db::Rows olds = Db::select(
        MainConnStr,
        QStringLiteral("SELECT max(LastTradeDate), max(HintRemark) FROM zt_Customer WHERE RecID "
                       "IN (?, ?)"),
        {FirstRecID, SecondRecID});
    row.add(QStringLiteral("RegTime"), Clock::dateText(Clock::today()));
    row.add(QStringLiteral("blacklist"), CheckBox1->isChecked() ? 1 : 0);
    row.add(QStringLiteral("Profit"), Db::ToCurrency(ProfitSum));
    row.add(QStringLiteral("LastTradeDate"), olds.first().value(0));
    row.add(QStringLiteral("HintRemark"), olds.first().value(1).toInt() != 0 ? 1 : 0);
    row.add(QStringLiteral("py"),
            GetPinyinInitials(comboOf(QStringLiteral("Name"))->currentText()));

    Db::Transaction tx(MainConnStr);
    Db::insertRow(MainConnStr, QStringLiteral("zt_Customer"), row);
    const QString moves[][2] = {{QStringLiteral("zt_Trade"), QStringLiteral("CustomerID")},
                                {QStringLiteral("zt_CustomerScore"), QStringLiteral("Customer")},
                                {QStringLiteral("zt_preDeposit"), QStringLiteral("Customer")}};
    for (const auto &move : moves) {
        for (const QString &old : {FirstCustomerID, SecondCustomerID}) {
            // A customer gone before the dialog showed has no nickname: moving "" would take
            // every order without a buyer.
            if (old.isEmpty())
                continue;
            Db::exec(MainConnStr,
                     QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(move[0], move[1]),
                     {nickname, old});
        }
    }
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Customer WHERE RecID IN (?, ?)"),
             {FirstRecID, SecondRecID});
    tx.commit();
}

void TForm_CustomerMerge::Timer1Timer()
{
    --Countdown;
    BitBtn1->setText(QStringLiteral("倒计时：%1").arg(Countdown));
    BitBtn1->repaint();
    if (Countdown <= 0) {
        Timer1->stop();
        close();
    }
}

void TForm_CustomerMerge::BitBtn4Click()
{
    Confirmed = 0;
    close();
}

void MergeTickedCustomers(TForm_Customer &window)
{
    const QList<int> ticked = window.ListView1->records()->tickedRows();
    if (ticked.size() < 2) {
        dialogs().warning(QStringLiteral("请勾选要合并的客户两条记录！"));
        return;
    }
    if (ticked.size() > 2) {
        dialogs().warning(QStringLiteral("勾选的待合并的客户记录多于两条！"));
        return;
    }
    TForm_CustomerMerge dialog(&window);
    qint64 recIds[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        recIds[i] =
            window.ListView1->hiddenValue(ticked.at(i), QStringLiteral("RecID")).toLongLong();
        const Db::Rows rows = Db::select(
            MainConnStr,
            QStringLiteral("SELECT amount, score, times, amount_include_ship, preDeposit, Profit "
                           "FROM zt_Customer WHERE RecID = ?"),
            {recIds[i]});
        if (rows.isEmpty())
            continue;
        const QSqlRecord &r = rows.first();
        dialog.AmountSum = Db::ToCurrency(dialog.AmountSum + r.value(0).toDouble());
        dialog.ScoreSum = Db::ToCurrency(dialog.ScoreSum + r.value(1).toDouble());
        dialog.TimesSum = Db::ToCurrency(dialog.TimesSum + r.value(2).toDouble());
        dialog.AmountInclShipSum = Db::ToCurrency(dialog.AmountInclShipSum + r.value(3).toDouble());
        dialog.PreDepositSum = Db::ToCurrency(dialog.PreDepositSum + r.value(4).toDouble());
        dialog.ProfitSum = Db::ToCurrency(dialog.ProfitSum + r.value(5).toDouble());
    }
    dialog.FirstRecID = recIds[0];
    dialog.SecondRecID = recIds[1];
    dialog.exec();
    if (dialog.Confirmed == 0)
        return;
    // The old rows went in the merge's own transaction.
    dialogs().info(QStringLiteral("客户合并完成！"));
    window.LoadCustomerPage();
}
