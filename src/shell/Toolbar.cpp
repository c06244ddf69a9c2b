/*
 * Builds the main window's toolbar from the rows stored for the current operator. BuildToolbar
 * clears the bar, reads the rows and hands them in order to addToolbarButton, which turns a row's
 * btn_Value into a command, an icon and a slot in ToolButtons. ToolButtons finds a button by slot,
 * while the layout of ToolBar1 alone holds the order on screen, so adding, moving and listing
 * buttons go through that layout.
 */
#include "shell/Toolbar.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QStyle>
#include <QToolButton>

#include <random>

namespace toolbar_detail {

// Keys are the btn_Value numbers of toolbar rows, values the command names given to
// runMenuCommand. The picture table in iconOf has the same keys, so a new command needs an entry
// in both to show an icon.
const QHash<int, QString> &commands()
{
    static const QHash<int, QString> table = {
        {0, "N46"},    {32, "N63"},   {33, "N157"}, {34, "N89"},   {35, "N23"},   {44, "N161"},
        {62, "N87"},   {70, "N33"},   {75, "N70"},  {84, "N19"},   {89, "N7"},    {96, "N152"},
        {98, "N172"},  {101, "N163"}, {103, "N21"}, {110, "N142"}, {124, "N155"}, {125, "N151"},
        {133, "N154"}, {137, "N86"},  {139, "N14"},
    };
    return table;
}

// Pictures for the keys that run commands; other keys show their caption alone.
QIcon iconOf(const QStyle *style, int key)
{
    static const QHash<int, QStyle::StandardPixmap> pictures = {
        {0, QStyle::SP_ArrowDown},
        {32, QStyle::SP_ArrowRight},
        {33, QStyle::SP_FileDialogListView},
        {34, QStyle::SP_ArrowUp},
        {35, QStyle::SP_FileDialogDetailedView},
        {44, QStyle::SP_DialogApplyButton},
        {62, QStyle::SP_FileDialogContentsView},
        {70, QStyle::SP_DialogYesButton},
        {75, QStyle::SP_BrowserStop},
        {84, QStyle::SP_DirHomeIcon},
        {89, QStyle::SP_DirHomeIcon},
        {96, QStyle::SP_FileDialogInfoView},
        {98, QStyle::SP_ComputerIcon},
        {101, QStyle::SP_FileDialogContentsView},
        {103, QStyle::SP_FileIcon},
        {110, QStyle::SP_DialogSaveButton},
        {124, QStyle::SP_FileDialogInfoView},
        {125, QStyle::SP_DialogCloseButton},
        {133, QStyle::SP_FileDialogInfoView},
        {137, QStyle::SP_DriveHDIcon},
        {139, QStyle::SP_MessageBoxInformation},
    };
    const auto picture = pictures.constFind(key);
    return picture == pictures.constEnd() ? QIcon() : style->standardIcon(*picture);
}

} // namespace toolbar_detail

bool IsToolbarSeparator(const ToolbarRow &row)
{
    // The caption alone decides, so a row with this name gets no command even if its btn_Value is
    // in the command table.
    return row.btn_Name == QStringLiteral("分隔符");
}

QList<ToolbarRow> ReadToolbarRows(const QString &operatorName)
{
    QList<ToolbarRow> rows;
    // Binding NULL would match no row, because "Operator = NULL" is not true even where the column
    // is NULL.
    const Db::Rows records =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT btn_Name, btn_Value, btn_Index FROM zt_Toolbar "
                                  "WHERE flag = 1 AND Operator = ? ORDER BY btn_Index"),
                   // An empty operator is the empty text, never NULL.
                   {operatorName.isNull() ? QStringLiteral("") : operatorName});
    for (const QSqlRecord &record : records)
        rows.append({record.value(0).toString(), record.value(1).toInt(), record.value(2).toInt()});
    return rows;
}

QString ToolbarCommand(int key)
{
    // An unknown key gives an empty string, which addToolbarButton takes as "no command".
    return toolbar_detail::commands().value(key);
}

QString RandomDigitText()
{
    // The seed is the time in whole seconds, so calls within one second return the same text.
    std::minstd_rand generator(
        static_cast<std::minstd_rand::result_type>(Clock::now().toSecsSinceEpoch()));
    QString digits;
    // The remainder runs from 0 to 7, giving '2' to '9': a remainder of 5 adds '7', and 0 or 1
    // cannot appear.
    for (int i = 0; i < 3; ++i)
        digits += QChar(u'2' + int(generator() % 8));
    return digits;
}

QIcon ToolbarIcon(int key)
{
    return toolbar_detail::iconOf(qApp->style(), key);
}

void TForm_main::BuildToolbar()
{
    // Direct children only, so tool buttons nested in other widgets of the bar survive a rebuild.
    const QList<QToolButton *> old =
        ToolBar1->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(old);

    const QList<ToolbarRow> rows = ReadToolbarRows(CurrentOperator);
    showToolbarBand(!rows.isEmpty());
    for (const ToolbarRow &row : rows)
        addToolbarButton(row);
}

QToolButton *TForm_main::addToolbarButton(const ToolbarRow &row)
{
    auto *layout = static_cast<QHBoxLayout *>(ToolBar1->layout());
    // One button per slot: a row for a slot that has its button already (a command added a
    // second time) replaces that button instead of leaving it behind without its slot.
    freeToolbarButton(row.btn_Value);
    auto *button = new QToolButton(ToolBar1);
    // Keys are held in a hash: any number a row carries has its slot.
    ToolButtons.insert(row.btn_Value, button);
    button->setAutoRaise(true);
    if (IsToolbarSeparator(row)) {
        button->setObjectName(QStringLiteral("ToolSeparator%1").arg(row.btn_Value));
        button->setEnabled(false);
        button->setFixedSize(8, 36);
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; border-left: 1px solid palette(mid); "
                           "margin: 6px 3px; }"));
    } else {
        button->setObjectName(QStringLiteral("ToolButton%1").arg(row.btn_Value));
        button->setText(row.btn_Name);
        // 65 wide as designed, wider where the caption needs it ("第②步.订单审核").
        button->setFixedSize(qMax(65, button->fontMetrics().horizontalAdvance(row.btn_Name) + 12),
                             36);
        button->setIcon(toolbar_detail::iconOf(style(), row.btn_Value));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        const QString command = ToolbarCommand(row.btn_Value);
        if (!command.isEmpty()) {
            button->setProperty("command", command);
            // Readiness is asked once, when the button is made. A key without a command skips this
            // block: its button stays enabled but a click runs nothing.
            button->setEnabled(commandReady(command));
            connect(button, &QToolButton::clicked, this,
                    [this, command, button] { runMenuCommand(command, button); });
        }
    }
    // The layout's last item stays last: with three buttons before it, count() is 4 and the new
    // button goes in at index 3.
    layout->insertWidget(layout->count() - 1, button);
    return button;
}

void TForm_main::freeToolbarButton(int slot)
{
    delete ToolButtons.take(slot).data();
}

// Changes the layout only; the next BuildToolbar restores the btn_Index order.
void TForm_main::moveToolbarButton(int slot, int besideSlot, bool after)
{
    QToolButton *moved = ToolButtons.value(slot);
    QToolButton *beside = ToolButtons.value(besideSlot);
    if (!moved || !beside || moved == beside)
        return;
    auto *layout = static_cast<QHBoxLayout *>(ToolBar1->layout());
    layout->removeWidget(moved);
    // The index is looked up after the removal, which shifts later items. Moving A after C in A,
    // B, C leaves B, C, finds C at 1 and inserts at 2, giving B, C, A.
    layout->insertWidget(layout->indexOf(beside) + (after ? 1 : 0), moved);
}

QList<QToolButton *> TForm_main::toolbarButtons() const
{
    QList<QToolButton *> buttons;
    const QLayout *layout = ToolBar1->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Items that hold no widget, such as spacing, yield null here and are skipped; separators
        // are tool buttons too and are listed.
        if (auto *button = qobject_cast<QToolButton *>(layout->itemAt(i)->widget()))
            buttons.append(button);
    }
    return buttons;
}

void TForm_main::showToolbarBand(bool shown)
{
    CoolBar1->setVisible(shown);
    // N209 is offered just while the band is hidden.
    if (QAction *choose = findChild<QAction *>(QStringLiteral("N209")))
        choose->setVisible(!shown);
}
