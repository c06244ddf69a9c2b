/*
 * Imports opening balances from a spreadsheet in two steps, a check and then an update. A chooser
 * supplies workbook and sheet, the dialog reads the sheet into m_table when it is shown, and the
 * user maps two of its columns to nickname and value. The update button stays disabled until a
 * check has passed, and both steps build their rows through sheetRows. m_kind carries the captions
 * and the balance kind, so the same code serves points and pre-deposits.
 */
#include "customer/CustomerUpdateScore.h"

#include "core/SheetAmounts.h"
#include "customer/CustomerUpdatePredeposit.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/InputUpdate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace CustomerUpdateScore_detail {

// Dialog must take an owner and have WorkbookPath and SheetName. Both are filled before exec,
// because FormShow reads them while the dialog is being shown.
template <typename Dialog> void runImport(QWidget *owner)
{
    TForm_InputUpdate chooser(owner);
    chooser.exec();
    // ImportOk is a text flag; any value but "1" ends the command before an import dialog is
    // created.
    if (chooser.ImportOk != QStringLiteral("1"))
        return;
    Dialog dialog(owner);
    dialog.WorkbookPath = chooser.WorkbookPath;
    dialog.SheetName = chooser.SheetName;
    dialog.exec();
}

} // namespace CustomerUpdateScore_detail

TForm_CustomerUpdateScore::TForm_CustomerUpdateScore(QWidget *owner)
    : TForm_CustomerUpdateScore({QStringLiteral("客户积分初始化"), QStringLiteral("积分初始值"),
                                 OpeningBalanceKind::Points},
                                owner)
{}

// m_kind has to be set before buildUi runs, since the label of the second box is made from
// m_kind.valueLabel, for example "积分初始值：".
TForm_CustomerUpdateScore::TForm_CustomerUpdateScore(const CustomerBalanceImportKind &kind,
                                                     QWidget *owner)
    : QDialog(owner)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("Form_CustomerUpdateScore"));
    setWindowTitle(kind.caption);
    buildUi();
}

void TForm_CustomerUpdateScore::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto columnBox = [this, grid](const char *name, const QString &label, int row) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        // The user may type a title instead of picking one; NoInsert keeps Enter from adding the
        // typed text to the list, which holds only the sheet's columns.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(20);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    ComboBox1 = columnBox("ComboBox1", QStringLiteral("客户网名："), 0);
    ComboBox2 = columnBox("ComboBox2", m_kind.valueLabel + QStringLiteral("："), 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("校   验"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    suiButton1 = new QPushButton(QStringLiteral(" 更   新"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton1->setEnabled(false);
    suiButton2 = new QPushButton(QStringLiteral(" 取   消"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    for (QPushButton *button : {BitBtn1, suiButton1, suiButton2}) {
        // Buttons in a QDialog are auto-default unless told otherwise, so Enter typed in a column
        // box could click one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerUpdateScore::BitBtn1Click));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerUpdateScore::suiButton1Click));
    connect(suiButton2, &QPushButton::clicked, this, &TForm_CustomerUpdateScore::suiButton2Click);
}

void TForm_CustomerUpdateScore::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show by the program itself loads the sheet; reloading on a restore by the window
    // system would wipe the columns already chosen.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_CustomerUpdateScore::FormShow()
{
    QString error;
    // Starts from an empty table, so no rows of an earlier sheet remain if the read fails.
    m_table = {};
    if (!Sheet::readTable(WorkbookPath, SheetName, &m_table, &error))
        throw std::runtime_error(error.toStdString());
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        box->clear();
        box->addItems(m_table.columns);
        // Adding items to an empty combo box selects the first one. Index and text are cleared so
        // that the user has to choose, and so that the empty tests in checkRows can notice a
        // missing choice.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

// The tests go from cheap to costly: both boxes filled, both texts real columns, then the rows
// themselves. The first failure ends the check, and for the box tests the focus moves to the box
// concerned.
bool TForm_CustomerUpdateScore::checkRows()
{
    if (ComboBox1->currentText().isEmpty()) {
        dialogs().warning(QStringLiteral("“客户网名”为必填写项目,不能为空！"));
        ComboBox1->setFocus();
        return false;
    }
    if (ComboBox2->currentText().isEmpty()) {
        dialogs().warning(QStringLiteral("“%1”为必填写项目,不能为空！").arg(m_kind.valueLabel));
        ComboBox2->setFocus();
        return false;
    }
    // Only the sheet's own titles name a column.
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        if (!m_table.hasColumn(box->currentText())) {
            dialogs().warning(
                QStringLiteral("Excel上不存在列：“%1”，校验失败！").arg(box->currentText()));
            box->setFocus();
            return false;
        }
    }
    const QList<OpeningBalanceRow> rows = sheetRows();
    auto progress = ShowImportProgress(this, int(rows.size()));
    const std::optional<QString> fault =
        CheckOpeningBalances(rows, m_kind.kind, [&progress] { progress->step(); });
    // Releases the progress object before a message box opens rather than at the end of the
    // function.
    progress.reset();
    if (fault) {
        dialogs().warning(*fault);
        return false;
    }
    dialogs().info(QStringLiteral("校验合法：%1条记录！").arg(rows.size()));
    return true;
}

// Rows keep the sheet's order, and a sheet without rows gives an empty list. The nickname is taken
// as cell text, while the value goes through AmountCellText.
QList<OpeningBalanceRow> TForm_CustomerUpdateScore::sheetRows() const
{
    QList<OpeningBalanceRow> rows;
    for (int row = 0; row < m_table.rowCount(); ++row)
        rows.append({m_table.text(row, ComboBox1->currentText()),
                     AmountCellText(m_table, row, ComboBox2->currentText())});
    return rows;
}

// A passed check swaps the two buttons: the update becomes available and the check is switched
// off. After a fault both stay as they were, so the user can choose other columns and check again.
void TForm_CustomerUpdateScore::BitBtn1Click()
{
    if (!checkRows())
        return;
    suiButton1->setEnabled(true);
    BitBtn1->setEnabled(false);
}

void TForm_CustomerUpdateScore::suiButton1Click()
{
    const QList<OpeningBalanceRow> rows = sheetRows();
    auto progress = ShowImportProgress(this, int(rows.size()));
    // The number reported is the one ImportOpeningBalances returns, not the number of rows read.
    // An exception here skips both the success message and accept.
    const int count = ImportOpeningBalances(rows, m_kind.kind, [&progress] { progress->step(); });
    progress.reset();
    dialogs().info(QStringLiteral("成功导入：%1条记录！").arg(count));
    accept();
}

void TForm_CustomerUpdateScore::suiButton2Click()
{
    reject();
}

void RunCustomerScoreImport(QWidget *owner)
{
    CustomerUpdateScore_detail::runImport<TForm_CustomerUpdateScore>(owner);
}

void RunCustomerPredepositImport(QWidget *owner)
{
    CustomerUpdateScore_detail::runImport<TForm_CustomerUpdatePredeposit>(owner);
}
