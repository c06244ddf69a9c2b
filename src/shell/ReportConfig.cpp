/*
 * Shows the reports in a grid with an editable style box below it, and lets the user save another
 * style, open its template or put the template's backup back. Showing the dialog loads the grid; a
 * new current row refills the style box and sets OldStyle, the style a change starts from. Typing
 * or picking sets StyleChanged, and saving hands both to SaveReportStyle, then reads the grid
 * again. m_loading is up while the code itself fills the widgets, so the signals this raises are
 * not taken for the user's actions.
 */
#include "shell/ReportConfig.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/report/ReportOutput.h"
#include "shell/ReportFiles.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

void ReportStyleComboBox::showPopup()
{
    // The list must be filled before the base class measures and shows it. An unset callback is
    // skipped, since calling an empty std::function throws.
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

TForm_ReportConfig::TForm_ReportConfig(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form_ReportConfig"));
    setWindowTitle(QStringLiteral("报表配置"));

    Label1 = new QLabel(QStringLiteral("可以根据实际需要选择报表样式；也"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("可以对默认样式进行格式修改，增删内容。"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("报表"), QStringLiteral("样式")});
    DBGrid1->setColumnWidth(0, 160);
    DBGrid1->setColumnWidth(1, 100);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setFixedSize(290, 260);
    // Wheel events of an item view arrive at its viewport; a filter on the table itself would miss
    // them.
    DBGrid1->viewport()->installEventFilter(this);

    GroupBox1 = new QGroupBox(QStringLiteral("样式："), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DBComboBox1 = new ReportStyleComboBox(GroupBox1);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    // Enter must not add typed text to the list, which holds the styles read from ReportSource.
    DBComboBox1->setInsertPolicy(QComboBox::NoInsert);
    DBComboBox1->installEventFilter(this);
    // The line edit exists from setEditable(true) on; before that call lineEdit() is null.
    DBComboBox1->lineEdit()->installEventFilter(this);
    SpeedButton1 = new QPushButton(QStringLiteral("编辑"), GroupBox1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("还原"), GroupBox1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    auto *groupLayout = new QHBoxLayout(GroupBox1);
    groupLayout->addWidget(DBComboBox1, 1);
    groupLayout->addWidget(SpeedButton1);
    groupLayout->addWidget(SpeedButton2);

    BitBtn1 = NewNamedButton(QStringLiteral("保存"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("关闭"), QStringLiteral("BitBtn2"), this);
    auto *buttons = NewRightAlignedRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(DBGrid1);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The fill runs under m_loading, so its own text changes cannot use up DropDownPending; the
    // next change after it counts as a pick from the list.
    DBComboBox1->beforePopup = [this] {
        fillStyles();
        DropDownPending = true;
    };
    // The signal also comes when just the column changes; refilling then would throw away a style
    // being typed.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous)
            currentRowChanged();
    });
    connect(DBComboBox1, &QComboBox::editTextChanged, this, [this] { styleEdited(); });
    connect(SpeedButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_ReportConfig::SpeedButton1Click));
    connect(SpeedButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_ReportConfig::SpeedButton2Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_ReportConfig::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_ReportConfig::BitBtn2Click);
}

void TForm_ReportConfig::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would lose an unsaved style.
    if (!event->spontaneous())
        FormShow();
}

void TForm_ReportConfig::FormShow()
{
    StyleChanged = false;
    DropDownPending = false;
    loadReports(0);
}

// One wheel notch moves the current report by one row; the list itself does not scroll.
bool TForm_ReportConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // From row 3 a positive delta gives row 2 and a negative one row 4. Up from row 0 gives
        // -1, which the range check drops, so the selection stops at both ends.
        const int row = DBGrid1->currentRow() + (delta > 0 ? -1 : delta < 0 ? 1 : 0);
        if (row >= 0 && row < DBGrid1->rowCount())
            DBGrid1->setCurrentCell(row, 0);
        return true;
    }
    // The text shown on entering the field is the style a typed change starts from. The combo box
    // and its inner line edit are both watched, so it does not matter which of them gets the focus
    // event.
    if ((watched == DBComboBox1 || watched == DBComboBox1->lineEdit()) &&
        event->type() == QEvent::FocusIn)
        OldStyle = DBComboBox1->currentText();
    return QDialog::eventFilter(watched, event);
}

void TForm_ReportConfig::loadReports(int currentRow)
{
    // Emptying and refilling the grid can move the current cell; without the flag that would query
    // styles for a half-filled row.
    m_loading = true;
    DBGrid1->setRowCount(0);
    RunGuarded([this] {
        // The query runs before the grid is sized, so if it fails the grid stays empty.
        const Db::Rows rows =
            Db::select(AuxConnStr, QStringLiteral("select * from report order by RecNO"));
        DBGrid1->setRowCount(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            DBGrid1->setItem(i, 0, new QTableWidgetItem(rows.at(i).value("ReportName").toString()));
            DBGrid1->setItem(i, 1, new QTableWidgetItem(rows.at(i).value("Style").toString()));
        }
    });
    m_loading = false;
    // The wanted row is clamped to the rows now present: with 5 reports, row 7 becomes row 4.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(qBound(0, currentRow, DBGrid1->rowCount() - 1), 0);
    // An empty grid raises no signal for a new current cell, so this call is what clears the style
    // box then.
    currentRowChanged();
}

QString TForm_ReportConfig::currentReportName() const
{
    // Without a current row the index is -1, item() returns null and the name is empty.
    const QTableWidgetItem *item = DBGrid1->item(DBGrid1->currentRow(), 0);
    return item ? item->text() : QString();
}

QString TForm_ReportConfig::currentStyle() const
{
    const QTableWidgetItem *item = DBGrid1->item(DBGrid1->currentRow(), 1);
    return item ? item->text() : QString();
}

// A new current row shows its style; a change not yet saved is dropped.
void TForm_ReportConfig::currentRowChanged()
{
    if (m_loading)
        return;
    fillStyles();
    // Setting the text raises editTextChanged, which styleEdited would otherwise record as a
    // change by the user.
    m_loading = true;
    DBComboBox1->setEditText(currentStyle());
    m_loading = false;
    OldStyle = currentStyle();
}

void TForm_ReportConfig::fillStyles()
{
    // clear() also empties the edit field, and the first item added becomes the current one, so
    // the text is kept here and put back after the fill.
    const QString text = DBComboBox1->currentText();
    // The earlier value is restored at the end, not plain false, so a call made during loading
    // does not lift its caller's guard.
    const bool wasLoading = m_loading;
    m_loading = true;
    DBComboBox1->clear();
    if (DBGrid1->currentRow() >= 0) {
        RunGuarded([this] {
            const Db::Rows rows = Db::select(
                AuxConnStr, QStringLiteral("select * from ReportSource where ReportName=?"),
                {currentReportName()});
            for (const QSqlRecord &row : rows)
                DBComboBox1->addItem(row.value("Style").toString());
        });
    }
    DBComboBox1->setEditText(text);
    m_loading = wasLoading;
}

// A style picked from the dropped-down list is a choice: it becomes the style the change
// starts from, so saving chooses that template instead of renaming the shown one.
void TForm_ReportConfig::styleEdited()
{
    if (m_loading)
        return;
    // Example for the waybill showing style A: typing C leaves OldStyle at A, so saving renames
    // template A to C. Picking B from the list makes OldStyle B as well, so saving chooses
    // template B and leaves A's name alone.
    if (DropDownPending) {
        OldStyle = DBComboBox1->currentText();
        DropDownPending = false;
    }
    StyleChanged = true;
}

void TForm_ReportConfig::BitBtn1Click()
{
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0)
        return;
    // The row number and the texts are copied first, because loadReports empties the grid they
    // come from. If saving throws, the reload is skipped and the typed text stays.
    const int row = DBGrid1->currentRow();
    ReportStyleChange change;
    change.ReportName = currentReportName();
    change.OldStyle = OldStyle;
    change.NewStyle = DBComboBox1->currentText();
    change.StyleChanged = StyleChanged;
    const auto result = SaveReportStyle(change);
    loadReports(row);
    // The clash is told after the reload, when the grid already shows the other template's style
    // as the chosen one.
    if (result == SaveReportStyleResult::WaybillStyleExists)
        dialogs().info(QStringLiteral("货运方式") + change.NewStyle + QStringLiteral("已经存在！"));
}

void TForm_ReportConfig::SpeedButton1Click()
{
    // A style that cannot be saved is reported; the template opens all the same.
    RunGuarded([this] { BitBtn1Click(); });
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0)
        return;
    // The style comes from the grid, not from the edit field: after a successful save it is the
    // new style, after a failed one still the stored style.
    const QString file = GetReportFile(currentReportName(), currentStyle());
    const QString path = ReportFilePath(file);
    // ReportFilePath may return a path where no file exists, so the file itself is checked too.
    if (file.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile()) {
        dialogs().info(QStringLiteral("请选择要编辑的报表！"));
        return;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
    // replaced.
    if (!Report::reportOutput().openTemplate(path))
        dialogs().warning(QStringLiteral("没有可以打开报表文件的程序：%1\n请在桌面设置中为 .%2 "
                                         "文件选择打开程序。")
                              .arg(QDir::toNativeSeparators(path), QFileInfo(path).suffix()));
}

void TForm_ReportConfig::SpeedButton2Click()
{
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0)
        return;
    QString error;
    // The template restored is that of the style stored in the grid; a typed but unsaved style has
    // no effect here. The error text is filled in the Failed case alone.
    switch (RestoreReportTemplate(currentReportName(), currentStyle(), &error)) {
    case RestoreReportResult::Restored:
        dialogs().info(QStringLiteral("还原成功！"));
        break;
    case RestoreReportResult::NoTemplate:
        dialogs().info(QStringLiteral("请选择要还原的报表！"));
        break;
    case RestoreReportResult::FileMissing:
        dialogs().info(QStringLiteral("报表文件不存在或丢失！"));
        break;
    case RestoreReportResult::Failed:
        dialogs().error(error);
        break;
    }
}

void TForm_ReportConfig::BitBtn2Click()
{
    close();
}
