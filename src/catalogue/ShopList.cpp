/*
 * Runs the shop list window around one query, ListSql, which FormShow sets on the first show and
 * the searches replace. LoadShopList runs that query and fills the grid, so a refresh repeats the
 * last search. Rows carry the complete zt_Shop record, and the edit, delete and remark code gets
 * RecID or Name from it by row number. Adding a shop reloads the list, changing one rewrites its
 * row in place, and deleting goes by name and takes the row out of the grid.
 */
#include "catalogue/ShopList.h"

#include "catalogue/ShopEdit.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/RecordGrid.h"
#include "ui/DialogParts.h"
#include "ui/SearchBox.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace shoplist_detail {

// Serves as window title and as the name of the column layout in LoadColumnWidths, so another text
// here would also ask for another layout.
const QString Caption = QStringLiteral("店铺目录");
// The kind texts are both what the box shows and what ComboBox1Change and FindClick compare with;
// FindClick treats a kind it does not recognise as the fuzzy one.
const QString KindAll = QStringLiteral("显示全部");
const QString KindFuzzy = QStringLiteral("模糊查询");
const QString KindName = QStringLiteral("按店铺名称查询");
const QString KindLinkman = QStringLiteral("按联系人查询");
const QString KindTel = QStringLiteral("按电话查询");

// Indexed by the enum HiddenValue, so both must keep the same order and length: RecIDValue is 2
// and entry 2 is "RecID". A new enum value needs its field name at the same place.
const char *const HiddenFields[] = {"Remark", "PackageInclude", "RecID",    "Province",
                                    "City",   "Area",           "CostRate", "Hot"};

// The fields the fuzzy search looks through.
const char *const FuzzyFields[] = {"Name", "Type", "Website", "Linkman", "Adr",
                                   "Zip",  "Tel",  "Email",   "QQ",      "Remark"};

} // namespace shoplist_detail

TForm_ShopList::TForm_ShopList(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("Form_ShopList"));
    setWindowTitle(shoplist_detail::Caption);
    buildUi();
    // Setting the index from code does not emit activated, so ComboBox1Change stays quiet and no
    // rows are read before the window is shown.
    ComboBox1->setCurrentIndex(ComboBox1->findText(shoplist_detail::KindFuzzy));
    LoadColumnWidths();
}

// Creates the widgets first and connects them last. The constructor relies on this order: it picks
// the search kind and loads the column layout on widgets made here.
void TForm_ShopList::buildUi()
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({shoplist_detail::KindAll, shoplist_detail::KindFuzzy,
                         shoplist_detail::KindName, shoplist_detail::KindLinkman,
                         shoplist_detail::KindTel});
    Edit_Find = new QComboBox(this);
    Edit_Find->setObjectName(QStringLiteral("Edit_Find"));
    Edit_Find->setEditable(true);
    // Typed terms do not join the suggestions; ComboBox1Change alone fills them.
    Edit_Find->setInsertPolicy(QComboBox::NoInsert);
    Edit_Find->setMinimumWidth(160);
    // On the desktop the key goes to the combo box, which hands it to its line edit without
    // passing the line edit's filters: watch both.
    Edit_Find->installEventFilter(this);
    Edit_Find->lineEdit()->installEventFilter(this);

    FindButton = NewNamedButton(QStringLiteral("查询"), "FindButton", this);
    RefreshLink = NewLinkButton(QStringLiteral("刷新"), "RefreshLink", this);
    SelectAllLink = NewLinkButton(QStringLiteral("全选"), "SelectAllLink", this);
    InvertLink = NewLinkButton(QStringLiteral("反选"), "InvertLink", this);
    NewButton = NewNamedButton(QStringLiteral("新建"), "NewButton", this);
    EditButton = NewNamedButton(QStringLiteral("修改"), "EditButton", this);
    DeleteButton = NewNamedButton(QStringLiteral("删除"), "DeleteButton", this);
    ExportButton = NewNamedButton(QStringLiteral("导出"), "ExportButton", this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(ComboBox1);
    bar->addWidget(Edit_Find);
    bar->addWidget(FindButton);
    bar->addWidget(RefreshLink);
    bar->addWidget(SelectAllLink);
    bar->addWidget(InvertLink);
    bar->addStretch();
    bar->addWidget(NewButton);
    bar->addWidget(EditButton);
    bar->addWidget(DeleteButton);
    bar->addWidget(ExportButton);

    ListView1 = new RecordGrid(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // Ticks are separate from the selection: DeleteClick takes ticked rows first, while EditClick
    // looks at the selected row only.
    ListView1->records()->setTickable(true);
    ListView1->setShowGrid(true);
    ListView1->setLoadSelectsFirstRow(false);
    ListView1->setTitleSort(RecordGrid::TitleSort::ByShownText);
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding the
    // action below is enough to make it appear.
    ListView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    SaveLayoutAction = new QAction(QStringLiteral("保存表格布局"), ListView1);
    SaveLayoutAction->setObjectName(QStringLiteral("SaveLayoutAction"));
    ListView1->addAction(SaveLayoutAction);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Made without a parent; addTab places it in the tab widget, which then owns it.
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    PageControl1->addTab(Memo1, QStringLiteral("备注"));
    PageControl1->setMaximumHeight(110);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(ListView1, 1);
    layout->addWidget(PageControl1);

    // activated reports a choice by the user even when the same entry is picked again, so picking
    // a whole-list kind once more reloads the list.
    connect(ComboBox1, &QComboBox::activated, this,
            Guarded(this, &TForm_ShopList::ComboBox1Change));
    connect(FindButton, &QPushButton::clicked, this, Guarded(this, &TForm_ShopList::FindClick));
    connect(RefreshLink, &QToolButton::clicked, this, Guarded(this, &TForm_ShopList::LoadShopList));
    connect(SelectAllLink, &QToolButton::clicked, this, &TForm_ShopList::SelectAllClick);
    connect(InvertLink, &QToolButton::clicked, this, &TForm_ShopList::InvertClick);
    connect(NewButton, &QPushButton::clicked, this, Guarded(this, &TForm_ShopList::NewClick));
    connect(EditButton, &QPushButton::clicked, this, Guarded(this, &TForm_ShopList::EditClick));
    connect(DeleteButton, &QPushButton::clicked, this, Guarded(this, &TForm_ShopList::DeleteClick));
    connect(ExportButton, &QPushButton::clicked, this,
            Guarded(this, &TForm_ShopList::ExportToExcel));
    connect(SaveLayoutAction, &QAction::triggered, this,
            Guarded(this, &TForm_ShopList::SaveColumnWidths));
    // Keeps the public sort fields in step when the user clicks a title; ColumnClick does the same
    // for a sort started from code.
    connect(ListView1, &RecordGrid::titleSorted, this, [this](int column, bool ascending) {
        SortColumn = column;
        SortAscending = ascending ? 1 : 0;
    });
    connect(ListView1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_ShopList::EditClick));
    // Tied to the selection model the grid has at this moment. If the grid were given another
    // model later, this connection would have to be made again.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded(this, &TForm_ShopList::showRemarkOfSelection));
}

BoundSql TForm_ShopList::allShops()
{
    return {QStringLiteral("select * from zt_Shop order by RecID"), {}};
}

void TForm_ShopList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// Enter in the search box acts like the search button. Returning true ends the handling of that
// key here; other events go on to QWidget.
bool TForm_ShopList::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        RunGuarded([this] { FindClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_ShopList::FormShow()
{
    // Replaces whatever ListSql held before the first show, so the window starts with the whole
    // list.
    ListSql = allShops();
    RunGuarded([this] { LoadShopList(); });
    Edit_Find->setFocus();
}

// Runs ListSql as it stands and leaves it unchanged. After a fuzzy search a refresh therefore
// binds the same ten patterns again instead of returning to all shops.
void TForm_ShopList::LoadShopList()
{
    // Lives on the stack, so the progress window also goes away when one of the queries throws.
    TForm_Importprocess progress(this);
    progress.ProgressBar1->setRange(
        0, int(Db::select(MainConnStr, QStringLiteral("select RecID from zt_Shop")).size()));
    progress.show();

    // The new rows come without a selection, so the old remark would otherwise stay beside a list
    // that may no longer hold its shop.
    Memo1->clear();
    const Db::Rows shops = Db::select(MainConnStr, ListSql.sql, ListSql.values);
    // The first row gets the current mark without being selected.
    ListView1->setRows(shops);
    progress.ProgressBar1->setValue(int(shops.size()));
}

// A value outside the enum's range, HiddenValueCount included, gives an empty string. The row is
// passed on unchecked, so callers test it first, as EditClick does.
QString TForm_ShopList::hiddenValue(int row, HiddenValue value) const
{
    if (value < 0 || value >= HiddenValueCount)
        return QString();
    return ListView1->records()->text(row,
                                      QString::fromLatin1(shoplist_detail::HiddenFields[value]));
}

// Reads the remark from the table by RecID and not from the loaded row, so a change made since the
// last load shows up. Without a selection the box keeps its text.
void TForm_ShopList::showRemarkOfSelection()
{
    const int row = ListView1->selectedRow();
    if (row < 0)
        return;
    Memo1->setPlainText(Db::scalar(MainConnStr,
                                   QStringLiteral("select Remark from zt_Shop where RecID=?"),
                                   {ListView1->records()->value(row, QStringLiteral("RecID"))})
                            .toString());
}

// The two whole-list kinds reset ListSql and reload at once. The three field kinds leave the list
// alone and only offer suggestions; the list changes when FindClick runs.
void TForm_ShopList::ComboBox1Change()
{
    using namespace shoplist_detail;
    Edit_Find->clear();
    Edit_Find->setEditText(QString());
    Edit_Find->setFocus();
    const QString kind = ComboBox1->currentText();
    if (kind == KindAll || kind == KindFuzzy) {
        ListSql = allShops();
        LoadShopList();
        return;
    }
    // A column name cannot be a bound value, so it is one of three fixed names and enters the
    // statement through quoteName.
    QString field;
    if (kind == KindName)
        field = QStringLiteral("Name");
    else if (kind == KindLinkman)
        field = QStringLiteral("Linkman");
    else if (kind == KindTel)
        field = QStringLiteral("Tel");
    else
        return;
    // The newest shops' values first, as the seller most likely looks for them.
    const Db::Rows recent = Db::select(
        MainConnStr, QStringLiteral("select %1 from zt_Shop order by RecID desc limit 50")
                         .arg(Db::quoteName(field)));
    // The limit of 50 counts shops, not suggestions: if 12 of them have no phone, 38 entries
    // remain. Two shops with the same value give two entries.
    for (const QSqlRecord &row : recent) {
        const QString value = row.value(0).toString();
        if (!value.isEmpty())
            Edit_Find->addItem(value);
    }
    // The first item added to an empty combo box becomes current and fills the edit line, so the
    // line is emptied again after the loop.
    Edit_Find->setEditText(QString());
}

void TForm_ShopList::FindClick()
{
    using namespace shoplist_detail;
    const QString term = Text::trim(Edit_Find->currentText());
    if (term.isEmpty()) {
        dialogs().message(QStringLiteral("请输入查询内容后再查询！"));
        Edit_Find->setFocus();
        Edit_Find->setEditText(QString());
        return;
    }
    const QString kind = ComboBox1->currentText();
    // This kind names no field to look in, so the term is ignored and the list stays.
    if (kind == KindAll)
        return;

    QStringList fields;
    if (kind == KindName)
        fields = {QStringLiteral("Name")};
    else if (kind == KindLinkman)
        fields = {QStringLiteral("Linkman")};
    else if (kind == KindTel)
        fields = {QStringLiteral("Tel")};
    else
        for (const char *field : FuzzyFields)
            fields.append(QString::fromLatin1(field));

    // escapeLike goes with the escape clause below, so that % or _ in the term stands for itself.
    // The outer % signs let the term match anywhere in the field.
    const QString pattern = u'%' + Db::escapeLike(term) + u'%';
    QStringList tests;
    BoundSql sql;
    // Each field adds one test and one value, which keeps placeholders and values equal in number:
    // one for a name search, ten for a fuzzy one.
    for (const QString &field : fields) {
        tests.append(Db::quoteName(field) + QStringLiteral(" like ? escape '\\'"));
        sql.values.append(pattern);
    }
    // The brackets hold the "or" tests together; without them "and" would bind to the first test
    // only. Shops with an empty name appear in the whole list but not in search results.
    sql.sql = QStringLiteral("select * from zt_Shop where Name<>'' and (") + tests.join(" or ") +
              QStringLiteral(") order by RecID");
    ListSql = sql;
    LoadShopList();
    Edit_Find->setFocus();
}

// The grid decides the direction, so column and direction are read back after the sort.
void TForm_ShopList::ColumnClick(int column)
{
    ListView1->sortByTitle(column);
    SortColumn = ListView1->sortColumn();
    SortAscending = ListView1->sortAscending() ? 1 : 0;
}

void TForm_ShopList::SelectAllClick()
{
    ListView1->records()->tickAll();
}

void TForm_ShopList::InvertClick()
{
    ListView1->records()->invertTicks();
}

// Reloads however the editor was closed, because it can save several shops in one visit. ListSql
// still applies, so a new shop that does not match the current search is not listed.
void TForm_ShopList::NewClick()
{
    {
        TForm_ShopEdit editor(this);
        editor.EditMode = QStringLiteral("Add");
        editor.ShopRecID.clear();
        editor.exec();
    }
    LoadShopList();
}

void TForm_ShopList::EditClick()
{
    const int row = ListView1->selectedRow();
    if (row < 0)
        return;
    // Taken before the editor opens, so that the shop is still known by its RecID afterwards,
    // whatever happened to the list meanwhile.
    const QString recId = hiddenValue(row, RecIDValue);
    {
        TForm_ShopEdit editor(this);
        editor.EditMode = QStringLiteral("Edit");
        editor.ShopRecID = recId;
        editor.exec();
    }
    const Db::Rows shops = Db::select(
        MainConnStr, QStringLiteral("select * from zt_Shop where RecID=?"), {recId.toLongLong()});
    // No row comes back when the shop was deleted meanwhile, and the row number may lie past the
    // end if the list became shorter while the editor was open.
    if (shops.isEmpty() || row >= ListView1->records()->rowCount())
        return;
    ListView1->records()->setRecord(row, shops.first());
    // The selection has not changed, so showRemarkOfSelection does not run and the box is filled
    // here.
    Memo1->setPlainText(shops.first().value(QStringLiteral("Remark")).toString());
}

// One question covers the whole deletion. With ticks, only failures are reported and the selected
// row is ignored; without ticks, the selected shop goes and success is reported too.
void TForm_ShopList::DeleteClick()
{
    if (!dialogs().confirmYesNo(QStringLiteral("确定要删除所选店铺吗？")))
        return;
    RecordTableModel *shops = ListView1->records();
    const QList<int> ticked = shops->tickedRows();
    if (!ticked.isEmpty()) {
        // Last to first, so that the rows still to visit keep their places.
        for (auto row = ticked.rbegin(); row != ticked.rend(); ++row) {
            // A row whose shop was not found stays in the list; DeleteShopByName has already told
            // the user.
            if (DeleteShopByName(shops->value(*row, QStringLiteral("Name")).toString()))
                shops->removeRecord(*row);
        }
        return;
    }
    const int row = ListView1->selectedRow();
    if (row < 0)
        return;
    const QString name = shops->value(row, QStringLiteral("Name")).toString();
    if (DeleteShopByName(name)) {
        dialogs().message(QStringLiteral("店铺名为:\"") + name +
                          QStringLiteral("\"的店铺，删除成功！"));
        shops->removeRecord(row);
    }
}

bool TForm_ShopList::DeleteShopByName(const QString &name)
{
    if (DeleteShopsNamed(name))
        return true;
    dialogs().message(QStringLiteral("店铺名为:\"") + name +
                      QStringLiteral("\"的店铺不存在，可能已经被删除，删除失败！"));
    return false;
}

void TForm_ShopList::ExportToExcel()
{
    ExportListViewToExcel(ListView1);
}

void TForm_ShopList::LoadColumnWidths()
{
    RunGuarded([this] {
        ListView1->useLayout(shoplist_detail::Caption,
                             Db::columnNames(MainConnStr, QStringLiteral("zt_Shop")));
        // SaveShop stores this field as 1 or 0, so the column is shown as a true/false value
        // instead of a number.
        ListView1->records()->setFieldLook(QStringLiteral("bSndAdr"),
                                           RecordColumn::Kind::TrueFalse);
    });
}

void TForm_ShopList::SaveColumnWidths()
{
    ListView1->saveLayout();
}
