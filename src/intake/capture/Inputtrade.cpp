/*
 * Builds one box per staging field from the list in ExcelOrderFields, fills the boxes from the
 * sheet on showing, and passes the chosen columns to StageExcelSheet. The position in the sheet is
 * kept in m_nextRow, which moves on after each written row, so another try after a failure goes on
 * from there. Checks and writing lie in the staging code; here their outcome decides whether the
 * window stays open.
 */
#include "intake/capture/Inputtrade.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/ColumnMappingWindow.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_InputTrade::TForm_InputTrade(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_InputTrade"));
    setWindowTitle(QStringLiteral("交易数据导入"));
    buildUi();
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm_InputTrade::Button1Click));
    connect(suiButton2, &QPushButton::clicked, this, &TForm_InputTrade::suiButton2Click);
}

void TForm_InputTrade::buildUi()
{
    auto *hint = new QLabel(
        QStringLiteral(
            "在下拉框中选择Excel中对应的字段选项，不是每一项都是必填项，根据实际情况选择，"
            "网名是必填项，是唯一识别客户的标志，如果没有可以选择“系统自动生成”。"),
        this);
    hint->setWordWrap(true);
    hint->setFrameShape(QFrame::StyledPanel);

    QHash<QString, QFormLayout *> forms;
    QHash<QString, QGroupBox *> groups;
    // A group's box and form are created when its first field comes up, so rows follow the list's
    // order within each group.
    for (const ExcelFieldInfo &info : ExcelOrderFields()) {
        if (!forms.contains(info.group)) {
            groups.insert(info.group, new QGroupBox(info.group, this));
            forms.insert(info.group, new QFormLayout(groups.value(info.group)));
        }
        QComboBox *box = NewTypingComboBox(info.box, this);
        box->setMinimumWidth(160);
        m_boxes.insert(int(info.field), box);
        auto *label = new QLabel(info.label, this);
        label->setBuddy(box);
        // The row may hold a wrapper around the box, but m_boxes keeps the combo box itself, which
        // mapping() reads.
        QWidget *field = box;
        if (info.field == ExcelField::CustomerID) {
            field = NewGeneratedNumberField(box, suiCheckBox1, this);
        } else if (info.field == ExcelField::GoodsName) {
            field = new QWidget(this);
            auto *row = new QHBoxLayout(field);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(box, 1);
            row->addWidget(new QLabel(QStringLiteral("*为空将通过商品号匹配品名"), this));
        }
        forms.value(info.group)->addRow(label, field);
    }

    Button1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("Button1"), this);
    suiButton2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suiButton2"), this);

    auto *columns = new QHBoxLayout;
    // These names must equal the group texts in ExcelOrderFields; otherwise the lookup yields a
    // null widget.
    columns->addWidget(groups.value(QStringLiteral("客户")));
    columns->addWidget(groups.value(QStringLiteral("货品")), 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(columns);
    layout->addLayout(NewRightAlignedRow({Button1, suiButton2}));
}

void TForm_InputTrade::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Reading the sheet then would reset m_nextRow and let staged rows be staged again.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_InputTrade::FormShow()
{
    // Cleared before the read, so if it throws the window holds an empty table and not the
    // previous sheet.
    m_table = {};
    m_nextRow = 0;
    m_table = ReadSheetIntoBoxes(ExcelConnStr, SheetName, m_boxes.values());
}

// Takes the text shown in each box, which may have been typed; StageExcelSheet refuses names that
// are not columns.
ExcelOrderMapping TForm_InputTrade::mapping() const
{
    ExcelOrderMapping chosen;
    for (const ExcelFieldInfo &info : ExcelOrderFields())
        chosen.set(info.field, box(info.field)->currentText());
    chosen.generateCustomerNo = suiCheckBox1->isChecked();
    return chosen;
}

void TForm_InputTrade::Button1Click()
{
    // Shown once the checks have passed and the first row is written; a row counts as staged
    // as soon as it is, so a failure half-way never stages a row twice.
    std::unique_ptr<TForm_Importprocess> progress;
    // The bar covers what is left: with 100 rows and 40 staged earlier it gets 60 steps.
    const int rows = qMax(0, m_table.rowCount() - m_nextRow);
    // The start row is passed by value, so raising m_nextRow in the callback does not disturb the
    // running loop.
    const ExcelStagingRun run = StageExcelSheet(m_table, mapping(), m_nextRow, [&] {
        if (!progress)
            progress = ShowImportProgress(this, rows);
        ++m_nextRow;
        progress->step();
    });
    progress.reset();
    // A refusal keeps the window open with its choices, so the mapping can be corrected and tried
    // again.
    if (run.refusal) {
        dialogs().message(*run.refusal);
        return;
    }
    dialogs().message(QStringLiteral("成功导入：%1条记录！").arg(run.staged));
    // The sheet is staged: the window closes, so no second 确定 can stage it again.
    accept();
}

void TForm_InputTrade::suiButton2Click()
{
    close();
}
