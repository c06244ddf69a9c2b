/*
 * Lets the current operator pick toolbar buttons from an offered list into a chosen list and put
 * them in order. FormShow fills both lists; each entry keeps its value in a hidden second column,
 * which is how the handlers identify commands and separators. Adding, removing and moving change
 * the list and the main window's toolbar in the same step and set m_changed, so the two must be
 * kept in the same order. BitBtn5Click stores the lists, while SpeedButton1Click resets the stored
 * choice and closes. OpenToolbarDesigner wraps the whole run and updates the toolbar band
 * afterwards.
 */
#include "system/DefineToolbar.h"

#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Main.h"
#include "system/ToolbarChoice.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

QTreeWidget *newList(const QString &name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("序号")});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnWidth(0, 130);
    // The value rides along unseen.
    list->setColumnHidden(1, true);
    return list;
}

} // namespace

TForm_DefineToolbar::TForm_DefineToolbar(TForm_main &main)
    : QDialog(&main)
    , m_main(main)
{
    SetFixedDialogFrame(this, QStringLiteral("Form_DefineToolbar"), QStringLiteral("自定义工具栏"));

    ListView1 = newList(QStringLiteral("ListView1"), this);
    // Grid lines. A sheet that styles the items draws their selection too: without the second
    // rule the selected row's highlighted text stands on no highlight and cannot be read.
    ListView1->setStyleSheet(
        QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(midlight); }"
                       "QTreeView::item:selected { background: palette(highlight); "
                       "color: palette(highlighted-text); }"));
    ListView2 = newList(QStringLiteral("ListView2"), this);
    ListView2->setHeaderHidden(true);

    BitBtn1 = NewNamedButton(QStringLiteral("添加>>"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("<<删除"), QStringLiteral("BitBtn2"), this);
    SpeedButton1 =
        NewFlatButton(QStringLiteral("初始化配置"), QStringLiteral("SpeedButton1"), this);
    BitBtn3 = NewNamedButton(QStringLiteral("上移"), QStringLiteral("BitBtn3"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("下移"), QStringLiteral("BitBtn4"), this);
    BitBtn5 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("BitBtn5"), this);
    // With auto-default on, the dialog could take one of these as its default button, and Enter in
    // a list would press it.
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        button->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineToolbar::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineToolbar::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineToolbar::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineToolbar::BitBtn4Click));
    connect(BitBtn5, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineToolbar::BitBtn5Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_DefineToolbar::SpeedButton1Click));

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(BitBtn1);
    middle->addWidget(BitBtn2);
    middle->addStretch();
    middle->addWidget(SpeedButton1);
    auto *right = new QVBoxLayout;
    right->addWidget(BitBtn3);
    right->addWidget(BitBtn4);
    right->addStretch();
    right->addWidget(BitBtn5);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addLayout(middle);
    layout->addWidget(ListView2, 1);
    layout->addLayout(right);
    setFixedSize(sizeHint().expandedTo(QSize(488, 258)));
}

void TForm_DefineToolbar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_DefineToolbar::FormShow()
{
    ListView1->clear();
    ListView2->clear();
    for (const ToolbarRow &row : ReadOfferedToolbarRows(CurrentOperator))
        addItem(ListView1, row.btn_Name, row.btn_Value, row.btn_Value);
    // A command's value also selects its picture. A separator's value is just the slot it
    // occupies, so it takes picture 0 instead.
    for (const ToolbarRow &row : ReadToolbarRows(CurrentOperator))
        addItem(ListView2, row.btn_Name, row.btn_Value,
                IsToolbarSeparator(row) ? 0 : row.btn_Value);
    // Filling the lists is no change by the operator, so confirming right after opening stores
    // nothing.
    m_changed = false;
}

void TForm_DefineToolbar::BitBtn1Click()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    // A tree can have a current item that is not selected. Requiring both keeps the button from
    // acting on an entry that is not highlighted.
    if (!item || !item->isSelected())
        return;
    const ToolbarRow offered{item->text(0), item->text(1).toInt(), 0};
    if (IsToolbarSeparator(offered)) {
        // Separators can be added repeatedly, so each needs a slot of its own and the offered
        // entry stays in its list. Keys whose button is null are left out of the set and count as
        // free.
        QSet<int> used;
        for (auto at = m_main.ToolButtons.cbegin(); at != m_main.ToolButtons.cend(); ++at) {
            if (at.value())
                used.insert(at.key());
        }
        const int slot = SeparatorSlot(RandomDigitText(), used);
        // On a negative slot the click ends with the toolbar, the chosen list and m_changed
        // untouched.
        if (slot < 0)
            return;
        m_main.addToolbarButton({offered.btn_Name, slot, 0});
        addItem(ListView2, offered.btn_Name, slot, offered.btn_Value);
    } else {
        if (isCommandHidden(offered.btn_Value)) {
            dialogs().info(QStringLiteral("功能不可用！"));
            return;
        }
        // A command on the toolbar already (the offered list of an operator without offered
        // rows lists every command) keeps its one button and its place.
        if (QTreeWidgetItem *chosen = chosenCommand(offered.btn_Value)) {
            ListView2->setCurrentItem(chosen);
        } else {
            m_main.addToolbarButton(offered);
            addItem(ListView2, offered.btn_Name, offered.btn_Value, offered.btn_Value);
        }
        // The offered entry goes in both cases, whether the command was just added or had been
        // chosen before. Deleting a QTreeWidgetItem also takes it out of its list.
        delete item;
    }
    m_changed = true;
}

void TForm_DefineToolbar::BitBtn2Click()
{
    QTreeWidgetItem *item = ListView2->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!m_main.toolbarButtons().isEmpty()) {
        // Copied before the item is deleted, because freeToolbarButton still needs the value
        // afterwards. Only a command returns to the offered list; a separator's offered entry
        // never left it.
        const ToolbarRow chosen{item->text(0), item->text(1).toInt(), 0};
        if (!IsToolbarSeparator(chosen))
            addItem(ListView1, chosen.btn_Name, chosen.btn_Value, chosen.btn_Value);
        delete item;
        m_main.freeToolbarButton(chosen.btn_Value);
    }
    m_changed = true;
}

void TForm_DefineToolbar::BitBtn3Click()
{
    moveChosen(-1);
}

void TForm_DefineToolbar::BitBtn4Click()
{
    moveChosen(1);
}

void TForm_DefineToolbar::moveChosen(int step)
{
    QTreeWidgetItem *item = ListView2->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = ListView2->indexOfTopLevelItem(item);
    QTreeWidgetItem *other = ListView2->topLevelItem(index + step);
    // At either end there is no neighbour: moving the first entry up asks for index -1, for which
    // topLevelItem returns null.
    if (!other)
        return;
    // Both slots are read before the texts are exchanged. Take values 3 and 7 with the second
    // entry moved up: movedSlot is 7 and otherSlot 3, the upper row then shows 7, and the toolbar
    // is called with (7, 3, false).
    const int movedSlot = item->text(1).toInt();
    const int otherSlot = other->text(1).toInt();
    // The items stay in place and exchange their contents. The hidden value has to travel with the
    // caption, since rowsOf later reads both from the same item.
    for (int column = 0; column < 2; ++column) {
        const QString text = item->text(column);
        item->setText(column, other->text(column));
        other->setText(column, text);
    }
    const QIcon picture = item->icon(0);
    item->setIcon(0, other->icon(0));
    other->setIcon(0, picture);
    // The selection follows the moved entry into its new row, so pressing the button again moves
    // the same entry further.
    ListView2->setCurrentItem(other);
    ListView2->scrollToItem(other);
    m_main.moveToolbarButton(movedSlot, otherSlot, step > 0);
    m_changed = true;
}

void TForm_DefineToolbar::BitBtn5Click()
{
    // The toolbar itself is already up to date here; only the stored lists remain to be written.
    if (m_changed)
        SaveToolbarChoice(CurrentOperator, rowsOf(ListView1), rowsOf(ListView2));
    accept();
}

void TForm_DefineToolbar::SpeedButton1Click()
{
    // Closes without SaveToolbarChoice even when m_changed is set, because storing the lists still
    // on screen would write a choice back right after the reset.
    ResetToolbarChoice();
    dialogs().info(QStringLiteral("初始化完毕！"));
    accept();
}

QList<ToolbarRow> TForm_DefineToolbar::rowsOf(const QTreeWidget *list)
{
    QList<ToolbarRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        // The position in the list becomes the row's third field, starting at 0 for the top entry,
        // so the saved order is the visible one.
        rows.append({item->text(0), item->text(1).toInt(), i});
    }
    return rows;
}

QTreeWidgetItem *TForm_DefineToolbar::addItem(QTreeWidget *list, const QString &caption, int value,
                                              int picture)
{
    auto *item = new QTreeWidgetItem(list, {caption, QString::number(value)});
    item->setIcon(0, ToolbarIcon(picture));
    return item;
}

QTreeWidgetItem *TForm_DefineToolbar::chosenCommand(int key) const
{
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListView2->topLevelItem(i);
        // The number alone does not decide: a separator whose slot equals the key is passed over,
        // so only a real command entry is returned.
        if (item->text(1).toInt() == key && !IsToolbarSeparator({item->text(0), key, i}))
            return item;
    }
    return nullptr;
}

bool TForm_DefineToolbar::isCommandHidden(int key) const
{
    const QString command = ToolbarCommand(key);
    const QAction *item = command.isEmpty() ? nullptr : m_main.findChild<QAction *>(command);
    // A key without a command name, or a name without an action in the main window, counts as not
    // hidden and can be added.
    return item && !item->isVisible();
}

void OpenToolbarDesigner(TForm_main &main)
{
    main.setStatusPanel(2, QStringLiteral(" 工具栏"));
    {
        // The inner scope destroys the dialog before the status text is set back.
        auto window = std::make_unique<TForm_DefineToolbar>(main);
        window->exec();
    }
    main.setStatusPanel(2, QStringLiteral(" 欢迎使用"));
    // The band depends on the stored rows, read again here, and not on the lists of the dialog,
    // which no longer exists.
    main.showToolbarBand(!ReadToolbarRows(CurrentOperator).isEmpty());
}
