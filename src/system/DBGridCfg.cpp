/*
 * Shows the column rows of one grid as a list of editors and stores the changes row by row. A
 * click in the tree loads the rows, and showRows rebuilds the editors; m_rows and m_editors share
 * one index, the first holding the last loaded or stored values and the second the widgets. Focus
 * and edit signals both lead to enterRow, which stores the row being left, so at most one row,
 * m_current, has unsaved edits, marked by m_edited. Choosing a grid again discards such edits.
 */
#include "system/DBGridCfg.h"

#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Waiting.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dbgridcfg_detail {

const QString rootText = QStringLiteral("表格");
constexpr int rowHeight = 35;
constexpr int visibleRows = 11;

QString numberText(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

// Counterpart of numberText: an unset number is shown as an empty text and read back as unset, not
// as 0. A lone "-", which the validator lets stand while typing, reads as unset too.
std::optional<int> numberOf(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Hides the wait box however the work ends.
struct WaitShown
{
    WaitShown()
    {
        // The shared wait box may not exist, in which case the work simply runs without it.
        if (Form_waiting)
            Form_waiting->showText();
    }
    ~WaitShown()
    {
        if (Form_waiting)
            Form_waiting->hide();
    }
    // A copy would hide the box when it is destroyed, while the work of the first object may still
    // be running.
    WaitShown(const WaitShown &) = delete;
    WaitShown &operator=(const WaitShown &) = delete;
};

} // namespace dbgridcfg_detail

TForm_DBGridCfg::TForm_DBGridCfg(QWidget *parent)
    : QDialog(parent)
{
    using namespace dbgridcfg_detail;
    setObjectName(QStringLiteral("Form_DBGridCfg"));
    setWindowTitle(QStringLiteral("表格布局配置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setFixedWidth(142);

    CheckBox1 = new QCheckBox(QStringLiteral("采用自定义布局"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    SpeedButton2 = NewFlatButton(QStringLiteral("初始化"), QStringLiteral("SpeedButton2"), this);
    SpeedButton1 = NewFlatButton(QStringLiteral("保存"), QStringLiteral("SpeedButton1"), this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(CheckBox1);
    bar->addWidget(SpeedButton2);
    bar->addStretch();
    bar->addWidget(SpeedButton1);

    m_rowsPanel = new QWidget;
    m_rowsLayout = new QGridLayout(m_rowsPanel);
    m_rowsLayout->setVerticalSpacing(0);
    m_rowsLayout->setContentsMargins(4, 0, 4, 0);
    DBCtrlGrid1 = new QScrollArea(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setWidget(m_rowsPanel);
    // The panel follows the width of the viewport, which gives the stretching caption column room
    // to grow. The scroll bar that is always on keeps that width the same for short and long
    // lists.
    DBCtrlGrid1->setWidgetResizable(true);
    DBCtrlGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for 11 rows of 35 pixels, 385 in all, plus the frame at top and bottom.
    DBCtrlGrid1->setMinimumHeight(rowHeight * visibleRows + 2 * DBCtrlGrid1->frameWidth());

    auto *right = new QVBoxLayout;
    right->addLayout(bar);
    right->addWidget(DBCtrlGrid1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeView1);
    layout->addLayout(right, 1);

    // The clicked item is not passed on; TreeView1Click asks the tree for its current item.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { RunGuarded([this] { TreeView1Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_DBGridCfg::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_DBGridCfg::SpeedButton2Click));

    // The size is at least 711 by 420 and grows when the fonts or the style need more.
    setFixedSize(sizeHint().expandedTo(QSize(711, 420)));
    RunGuarded([this] { FormCreate(); });
}

void TForm_DBGridCfg::FormCreate()
{
    // Clearing first lets the tree be filled again without doubling its nodes. Items created with
    // a parent belong to the tree, so they are not deleted here.
    TreeView1->clear();
    auto *root = new QTreeWidgetItem(TreeView1, {dbgridcfg_detail::rootText});
    for (const QString &name : GridLayoutNames())
        new QTreeWidgetItem(root, {name});
    TreeView1->expandAll();
}

QString TForm_DBGridCfg::LookupFieldCaption(const QString &table, const QString &column)
{
    return ExcelFieldCaption(table, column);
}

QString TForm_DBGridCfg::chosenGrid() const
{
    // The current item need not be selected, so both are checked. Only the root has no parent,
    // which is how it is told from a grid.
    const QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item || !item->isSelected() || !item->parent())
        return QString();
    return item->text(0);
}

void TForm_DBGridCfg::TreeView1Click()
{
    const QString grid = chosenGrid();
    if (grid.isEmpty())
        return;
    // Reopening the list drops what the current row had not stored, as leaving the window does.
    showRows(LoadGridLayoutRows(grid));
    // When no switch comes back for the grid, the check box keeps its state.
    if (const std::optional<bool> custom = LoadGridLayoutSwitch(grid))
        CheckBox1->setChecked(*custom);
}

void TForm_DBGridCfg::showRows(const QList<GridLayoutRow> &rows)
{
    using namespace dbgridcfg_detail;
    // takeAt hands over the layout item, and a layout item does not own its widget, so both are
    // deleted. The labels between the editors go the same way.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows = rows;
    m_editors.clear();
    // The first row counts as current but unedited, so moving on from it writes nothing; -1 stands
    // for an empty list.
    m_current = rows.isEmpty() ? -1 : 0;
    m_edited = false;

    const auto numberEdit = [this](const QString &text) {
        auto *edit = new QLineEdit(text, m_rowsPanel);
        // The validator has no range of its own, so negative numbers can be typed as well as
        // positive ones.
        edit->setValidator(new QIntValidator(edit));
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        return edit;
    };
    for (int i = 0; i < rows.size(); ++i) {
        const GridLayoutRow &row = rows.at(i);
        RowEditors editors;
        editors.shown = new QCheckBox(m_rowsPanel);
        editors.shown->setChecked(row.shown);
        editors.field = new QLabel(row.fieldName, m_rowsPanel);
        editors.width = numberEdit(numberText(row.width));
        editors.caption = new QLineEdit(row.caption, m_rowsPanel);
        editors.caption->setMinimumWidth(
            editors.caption->fontMetrics().horizontalAdvance(QStringLiteral("收货人手机号码")) + 12);
        editors.sequence = numberEdit(numberText(row.sequence));

        m_rowsLayout->addWidget(editors.shown, i, 0);
        m_rowsLayout->addWidget(editors.field, i, 1);
        m_rowsLayout->addWidget(new QLabel(QStringLiteral("列宽："), m_rowsPanel), i, 2);
        m_rowsLayout->addWidget(editors.width, i, 3);
        m_rowsLayout->addWidget(new QLabel(QStringLiteral("别名："), m_rowsPanel), i, 4);
        m_rowsLayout->addWidget(editors.caption, i, 5);
        m_rowsLayout->addWidget(new QLabel(QStringLiteral("顺序："), m_rowsPanel), i, 6);
        m_rowsLayout->addWidget(editors.sequence, i, 7);
        m_rowsLayout->setRowMinimumHeight(i, rowHeight);

        for (QWidget *editor : {static_cast<QWidget *>(editors.shown),
                                static_cast<QWidget *>(editors.width),
                                static_cast<QWidget *>(editors.caption),
                                static_cast<QWidget *>(editors.sequence)}) {
            // The row index travels with each editor for eventFilter to read. It stays right
            // because the rows are never reordered, only rebuilt as a whole.
            editor->setProperty("layoutRow", i);
            editor->installEventFilter(this);
        }
        // clicked and textEdited come from the user's input only, unlike toggled and textChanged,
        // so values set from code do not mark a row as edited.
        connect(editors.shown, &QCheckBox::clicked, this,
                [this, i] { RunGuarded([this, i] { rowEdited(i); }); });
        for (QLineEdit *edit : {editors.width, editors.caption, editors.sequence})
            connect(edit, &QLineEdit::textEdited, this,
                    [this, i] { RunGuarded([this, i] { rowEdited(i); }); });
        m_editors.append(editors);
    }
    m_rowsLayout->setRowStretch(int(rows.size()), 1);
    m_rowsLayout->setColumnStretch(5, 1);
    // The bar would otherwise keep the position reached in the grid shown before.
    DBCtrlGrid1->verticalScrollBar()->setValue(0);
}

bool TForm_DBGridCfg::eventFilter(QObject *watched, QEvent *event)
{
    // A row is stored when the focus arrives in another row, not when it leaves: going to the tree
    // or a button stores nothing by itself. The event is passed on in any case, so the editor
    // still gets its focus.
    if (event->type() == QEvent::FocusIn) {
        const QVariant row = watched->property("layoutRow");
        if (row.isValid())
            RunGuarded([this, &row] { enterRow(row.toInt()); });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_DBGridCfg::enterRow(int index)
{
    if (index == m_current)
        return;
    // Must come before m_current changes, since the pending row is found through it. If the save
    // throws, the old row stays current and its edit stays pending.
    storePendingRow();
    m_current = index;
}

void TForm_DBGridCfg::rowEdited(int index)
{
    // Entering comes first because it stores the row left behind and clears m_edited. With the
    // flag set earlier, leaving an edited row 2 for row 5 would clear the mark just made for row
    // 5.
    enterRow(index);
    m_edited = true;
}

GridLayoutRow TForm_DBGridCfg::editedRow(int index) const
{
    using dbgridcfg_detail::numberOf;
    // Starts from the loaded row so that whatever has no editor, such as the field name, is kept
    // for the save.
    GridLayoutRow row = m_rows.at(index);
    const RowEditors &editors = m_editors.at(index);
    row.shown = editors.shown->isChecked();
    row.width = numberOf(editors.width);
    row.caption = editors.caption->text();
    row.sequence = numberOf(editors.sequence);
    return row;
}

std::optional<GridLayoutRow> TForm_DBGridCfg::pendingRow() const
{
    // The flag records that something was typed, not that the values differ: a text changed and
    // typed back still counts as pending.
    if (!m_edited || m_current < 0 || m_current >= m_rows.size())
        return std::nullopt;
    return editedRow(m_current);
}

void TForm_DBGridCfg::storePendingRow()
{
    const std::optional<GridLayoutRow> pending = pendingRow();
    if (!pending)
        return;
    // Saving comes first; if it throws, the row keeps its edited mark and can be stored later.
    SaveGridLayoutRow(*pending);
    m_rows[m_current] = *pending;
    m_edited = false;
}

void TForm_DBGridCfg::SpeedButton1Click()
{
    const QString grid = chosenGrid();
    if (grid.isEmpty())
        return;
    const std::optional<GridLayoutRow> pending = pendingRow();
    // The pending row and the switch go out in one call, and without a pending row the switch is
    // still saved. The row's own state is brought up to date only once that call has returned.
    SaveGridLayoutEdits(grid, pending, CheckBox1->isChecked());
    if (pending) {
        m_rows[m_current] = *pending;
        m_edited = false;
    }
    dialogs().message(QStringLiteral("当前配置被保存！"));
}

void TForm_DBGridCfg::SpeedButton2Click()
{
    {
        // The inner block ends the life of the wait box before the message opens, so the two are
        // not on screen together.
        dbgridcfg_detail::WaitShown wait;
        ResetGridLayouts();
    }
    // The tree and the list stay as they were until a grid is chosen again.
    dialogs().message(QStringLiteral("初始化完毕！"));
}
