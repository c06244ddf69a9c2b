/*
 * Shows the code lists one at a time in a grid beside a tree of their names, and adds, changes,
 * deletes and exports their values. ListTable and ListField say which list is on show; loading and
 * writing go by them, so they are switched together, before showList sets the column and loads the
 * rows. After a write the rows are loaded again and the current row is put back. With PickMode at
 * 1 the dialog also serves to pick a place, returned in PickedValue.
 */
#include "catalogue/BaseInfo.h"

#include "catalogue/BaseInfoEdit.h"
#include "catalogue/CatalogueLists.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/ExportGridToExcel.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVBoxLayout>

TForm_baseInfo::TForm_baseInfo(QWidget *owner, BaseInfoProfile profile)
    : QDialog(owner)
    , m_profile(profile)
{
    setWindowTitle(QStringLiteral("基础信息"));
    buildUi();
}

void TForm_baseInfo::buildUi()
{
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMaximumWidth(160);
    // A node carries nothing but its text, by which TreeView1Click finds the list again, so the
    // node names must differ from each other.
    for (const CodeList &list : CodeLists())
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{list.node}));

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("新建"));
    BitBtn2 = button("BitBtn2", QStringLiteral("修改"));
    BitBtn3 = button("BitBtn3", QStringLiteral("删除"));
    BitBtn4 = button("BitBtn4", QStringLiteral("导出"));
    BitBtn5 = button("BitBtn5", QStringLiteral("关闭[&C]"));

    DBGrid8 = new RecordGrid(this);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setMaximumHeight(60);
    CatalogueEditState::paintField(Memo1, false);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        bar->addWidget(b);
    bar->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(bar);
    right->addWidget(DBGrid8, 1);
    right->addWidget(Memo1);
    auto *body = new QHBoxLayout;
    body->addWidget(TreeView1);
    body->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn5);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(520, 420);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { Guarded(this, &TForm_baseInfo::TreeView1Click)(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_baseInfo::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm_baseInfo::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TForm_baseInfo::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded(this, &TForm_baseInfo::BitBtn4Click));
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid8, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_baseInfo::DBGrid8DblClick));
}

void TForm_baseInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// ListTable and PickMode are read at the first show, so an opener has to set them before it. They
// and the profile decide between places alone and the full tree.
void TForm_baseInfo::FormShow()
{
    // Relies on CodeLists holding an entry for zt_place.
    const CodeList *place = CodeListOfTable(QStringLiteral("zt_place"));
    if (m_profile.placesOnly || (ListTable == place->table && PickMode == 1)) {
        ListTable = place->table;
        // Goes backwards because taking an item out moves the later ones up: with item 1 gone,
        // item 2 becomes 1 and a forward loop would step over it. takeTopLevelItem gives up
        // ownership, hence the delete.
        for (int i = TreeView1->topLevelItemCount() - 1; i >= 0; --i) {
            if (TreeView1->topLevelItem(i)->text(0) != place->node)
                delete TreeView1->takeTopLevelItem(i);
        }
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
        ListField = place->field;
        Memo1->setPlainText(place->hint);
        showList(place->node);
        return;
    }
    // Any other start opens with the first code list, whatever ListTable held, and with no node
    // marked in the tree.
    const CodeList &units = CodeLists().first();
    ListField = units.field;
    ListTable = units.table;
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
    Memo1->clear();
    showList(units.node);
}

// ListField and ListTable must already name the new list. The title becomes the column's heading,
// which BitBtn2Click uses as the caption of its input box.
void TForm_baseInfo::showList(const QString &title)
{
    DBGrid8->setColumns({{title, ListField, 200}});
    reloadList();
}

void TForm_baseInfo::reloadList()
{
    DBGrid8->setRows(LoadCodeList(ListTable));
}

void TForm_baseInfo::TreeView1Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // Ctrl+click can deselect a node and leave it current; the list on show then stays.
    if (!node || !node->isSelected())
        return;
    const CodeList *list = CodeListOfNode(node->text(0));
    if (!list)
        return;
    ListField = list->field;
    ListTable = list->table;
    Memo1->setPlainText(list->hint);
    showList(list->node);
}

void TForm_baseInfo::BitBtn1Click()
{
    TForm_baseInfoEdit edit(this);
    edit.ListField = ListField;
    edit.ListTable = ListTable;
    // Reloads at the signal, while the edit dialog is still running, so the list behind it is up
    // to date. The last row becomes current, for example row 4 of 5, since rows count from 0.
    connect(&edit, &TForm_baseInfoEdit::valueAdded, this, [this] {
        reloadList();
        DBGrid8->moveTo(DBGrid8->records()->rowCount() - 1);
    });
    edit.exec();
}

void TForm_baseInfo::BitBtn2Click()
{
    if (DBGrid8->isEmpty())
        return;
    const QString title = DBGrid8->records()->columns().first().title;
    const QString current = DBGrid8->currentValue(ListField).toString();
    // A cancelled box answers its default, so the value is written back unchanged.
    const QString answer =
        dialogs()
            .input(QStringLiteral("请输入"), title + QStringLiteral("："), current)
            .value_or(current);
    // An empty answer leaves the value as it is.
    if (answer.isEmpty())
        return;
    // Taken before the reload, which replaces the rows. A change does not alter their number, so
    // the same row number can be used afterwards; the record itself is found by RowKey.
    const int row = DBGrid8->currentRow();
    SetCodeListValue(ListTable, ListField,
                     DBGrid8->currentValue(QStringLiteral("RowKey")).toLongLong(), answer);
    reloadList();
    DBGrid8->moveTo(row);
}

void TForm_baseInfo::BitBtn3Click()
{
    if (DBGrid8->isEmpty())
        return;
    if (!dialogs().confirm(QStringLiteral("确定删除吗？"), QStringLiteral("Zorbin")))
        return;
    // After deleting the last of rows 0 to 4, row 4 no longer exists, which is why the move below
    // may fall back to the last row instead of using the number as it is.
    const int row = DBGrid8->currentRow();
    DeleteCodeListValue(ListTable, DBGrid8->currentValue(QStringLiteral("RowKey")).toLongLong());
    reloadList();
    MoveToRowOrLast(DBGrid8, row);
}

void TForm_baseInfo::BitBtn4Click()
{
    ExportGridToExcel(nullptr, DBGrid8);
}

// Double-clicking picks a value only with PickMode at 1 and the places on show; on other lists it
// does nothing. That is why the column can be read by its fixed name.
void TForm_baseInfo::DBGrid8DblClick()
{
    if (DBGrid8->isEmpty() || PickMode != 1 ||
        ListTable.compare(QStringLiteral("zt_place"), Qt::CaseInsensitive) != 0)
        return;
    // Stored before accept(), so the value is there when the opener's exec() returns.
    PickedValue = DBGrid8->currentValue(QStringLiteral("Place")).toString();
    accept();
}
