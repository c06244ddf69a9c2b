#include "catalogue/ShopList.h"

#include "catalogue/ShopEdit.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Importprocess.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shoplist_detail {

const QString Caption = QStringLiteral("店铺目录");
const QString KindAll = QStringLiteral("显示全部");
const QString KindFuzzy = QStringLiteral("模糊查询");
const QString KindName = QStringLiteral("按店铺名称查询");
const QString KindLinkman = QStringLiteral("按联系人查询");
const QString KindTel = QStringLiteral("按电话查询");

struct ListColumn
{
    const char *caption;
    const char *field;
    int width;
};

const ListColumn Columns[] = {
    {"店铺名称", "Name", 120}, {"类别", "Type", 80},
    {"网址", "Website", 150},  {"联系人", "Linkman", 70},
    {"地址", "Adr", 200},      {"邮编", "Zip", 80},
    {"电话", "Tel", 120},      {"email", "Email", 80},
    {"QQ", "QQ", 80},          {"启用发货地址", "bSndAdr", 90},
};

const char *const HiddenFields[] = {"Remark", "PackageInclude", "RecID",    "Province",
                                    "City",   "Area",           "CostRate", "Hot"};

// The fields the fuzzy search looks through.
const char *const FuzzyFields[] = {"Name", "Type", "Website", "Linkman", "Adr",
                                   "Zip",  "Tel",  "Email",   "QQ",      "Remark"};

// A field as the list shows it: yes/no as True/False, numbers in their general form.
QString fieldText(const QSqlRecord &shop, const char *field)
{
    const QVariant value = shop.value(QString::fromLatin1(field));
    if (value.isNull())
        return QString();
    const QByteArray name(field);
    if (name == "bSndAdr")
        return value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (name == "CostRate")
        return Text::generalNumber(Db::ToCurrency(value.toDouble()));
    if (name == "Hot")
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

// Order of the list's texts: ASCII letters without regard to case, everything else by its
// code in the GBK code page, which puts common Chinese characters in pinyin order.
int compareTexts(const QString &a, const QString &b)
{
    auto folded = [](const QString &text) {
        QByteArray bytes = Text::toGbk(text);
        for (char &c : bytes) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        return bytes;
    };
    const QByteArray x = folded(a);
    const QByteArray y = folded(b);
    const int common = int(qMin(x.size(), y.size()));
    for (int i = 0; i < common; ++i) {
        const auto cx = quint8(x[i]);
        const auto cy = quint8(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

} // namespace shoplist_detail

TForm_ShopList::TForm_ShopList(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("Form_ShopList"));
    setWindowTitle(shoplist_detail::Caption);
    buildUi();
    ComboBox1->setCurrentIndex(ComboBox1->findText(shoplist_detail::KindFuzzy));
    LoadColumnWidths();
}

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
    Edit_Find->setInsertPolicy(QComboBox::NoInsert);
    Edit_Find->setMinimumWidth(160);
    Edit_Find->lineEdit()->installEventFilter(this);

    auto makeButton = [this](const QString &text, const char *name) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    auto makeLink = [this](const QString &text, const char *name) {
        auto *link = new QToolButton(this);
        link->setObjectName(QString::fromLatin1(name));
        link->setText(text);
        link->setAutoRaise(true);
        link->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        return link;
    };
    FindButton = makeButton(QStringLiteral("查询"), "FindButton");
    RefreshLink = makeLink(QStringLiteral("刷新"), "RefreshLink");
    SelectAllLink = makeLink(QStringLiteral("全选"), "SelectAllLink");
    InvertLink = makeLink(QStringLiteral("反选"), "InvertLink");
    NewButton = makeButton(QStringLiteral("新建"), "NewButton");
    EditButton = makeButton(QStringLiteral("修改"), "EditButton");
    DeleteButton = makeButton(QStringLiteral("删除"), "DeleteButton");
    ExportButton = makeButton(QStringLiteral("导出"), "ExportButton");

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

    ListView1 = new QTableWidget(0, ColumnCount, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    QStringList captions;
    for (const auto &column : shoplist_detail::Columns)
        captions.append(QString::fromUtf8(column.caption));
    ListView1->setHorizontalHeaderLabels(captions);
    for (int i = 0; i < ColumnCount; ++i)
        ListView1->setColumnWidth(i, shoplist_detail::Columns[i].width);
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setWordWrap(false);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(20);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    SaveLayoutAction = new QAction(QStringLiteral("保存表格布局"), ListView1);
    SaveLayoutAction->setObjectName(QStringLiteral("SaveLayoutAction"));
    ListView1->addAction(SaveLayoutAction);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    PageControl1->addTab(Memo1, QStringLiteral("备注"));
    PageControl1->setMaximumHeight(110);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(ListView1, 1);
    layout->addWidget(PageControl1);

    connect(ComboBox1, &QComboBox::activated, this, &TForm_ShopList::ComboBox1Change);
    connect(FindButton, &QPushButton::clicked, this, &TForm_ShopList::FindClick);
    connect(RefreshLink, &QToolButton::clicked, this, &TForm_ShopList::LoadShopList);
    connect(SelectAllLink, &QToolButton::clicked, this, &TForm_ShopList::SelectAllClick);
    connect(InvertLink, &QToolButton::clicked, this, &TForm_ShopList::InvertClick);
    connect(NewButton, &QPushButton::clicked, this, &TForm_ShopList::NewClick);
    connect(EditButton, &QPushButton::clicked, this, &TForm_ShopList::EditClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TForm_ShopList::DeleteClick);
    connect(ExportButton, &QPushButton::clicked, this, &TForm_ShopList::ExportToExcel);
    connect(SaveLayoutAction, &QAction::triggered, this, &TForm_ShopList::SaveColumnWidths);
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TForm_ShopList::ColumnClick);
    connect(ListView1, &QTableWidget::cellDoubleClicked, this, &TForm_ShopList::EditClick);
    connect(ListView1, &QTableWidget::itemSelectionChanged, this,
            &TForm_ShopList::showRemarkOfSelection);
}

BoundSql TForm_ShopList::allShops()
{
    return {QStringLiteral("select * from zt_Shop order by RecID"), {}};
}

void TForm_ShopList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TForm_ShopList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_Find->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FindClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_ShopList::FormShow()
{
    ListSql = allShops();
    LoadShopList();
    Edit_Find->setFocus();
}

void TForm_ShopList::LoadShopList()
{
    try {
        TForm_Importprocess progress(this);
        progress.ProgressBar1->setRange(
            0, int(Db::select(MainConnStr, QStringLiteral("select RecID from zt_Shop")).size()));
        progress.show();

        ListView1->setRowCount(0);
        Memo1->clear();
        const Db::Rows shops = Db::select(MainConnStr, ListSql.sql, ListSql.values);
        for (const QSqlRecord &shop : shops) {
            addRow(shop);
            progress.step();
        }
        if (ListView1->rowCount() > 0)
            ListView1->selectionModel()->setCurrentIndex(ListView1->model()->index(0, 0),
                                                         QItemSelectionModel::NoUpdate);
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void TForm_ShopList::addRow(const QSqlRecord &shop)
{
    const int row = ListView1->rowCount();
    ListView1->insertRow(row);
    for (int column = 0; column < ColumnCount; ++column) {
        auto *item = new QTableWidgetItem;
        if (column == NameColumn) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        ListView1->setItem(row, column, item);
    }
    fillRow(row, shop);
}

void TForm_ShopList::fillRow(int row, const QSqlRecord &shop)
{
    for (int column = 0; column < ColumnCount; ++column)
        ListView1->item(row, column)
            ->setText(shoplist_detail::fieldText(shop, shoplist_detail::Columns[column].field));
    QStringList hidden;
    for (const char *field : shoplist_detail::HiddenFields)
        hidden.append(shoplist_detail::fieldText(shop, field));
    ListView1->item(row, NameColumn)->setData(Qt::UserRole, hidden);
}

QString TForm_ShopList::hiddenValue(int row, HiddenValue value) const
{
    const QTableWidgetItem *item = ListView1->item(row, NameColumn);
    return item ? item->data(Qt::UserRole).toStringList().value(value) : QString();
}

int TForm_ShopList::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TForm_ShopList::showRemarkOfSelection()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    try {
        Memo1->setPlainText(Db::scalar(MainConnStr,
                                       QStringLiteral("select Remark from zt_Shop where RecID=?"),
                                       {hiddenValue(row, RecIDValue).toLongLong()})
                                .toString());
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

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
    QString field;
    if (kind == KindName)
        field = QStringLiteral("Name");
    else if (kind == KindLinkman)
        field = QStringLiteral("Linkman");
    else if (kind == KindTel)
        field = QStringLiteral("Tel");
    else
        return;
    try {
        // The newest shops' values first, as the seller most likely looks for them.
        const Db::Rows recent = Db::select(
            MainConnStr,
            QStringLiteral("select %1 from zt_Shop order by RecID desc limit 50").arg(field));
        for (const QSqlRecord &row : recent) {
            const QString value = row.value(0).toString();
            if (!value.isEmpty())
                Edit_Find->addItem(value);
        }
        Edit_Find->setEditText(QString());
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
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

    const QString pattern = u'%' + Db::escapeLike(term) + u'%';
    QStringList tests;
    BoundSql sql;
    for (const QString &field : fields) {
        tests.append(Db::quoteName(field) + QStringLiteral(" like ? escape '\\'"));
        sql.values.append(pattern);
    }
    sql.sql = QStringLiteral("select * from zt_Shop where Name<>'' and (") + tests.join(" or ") +
              QStringLiteral(") order by RecID");
    ListSql = sql;
    LoadShopList();
    Edit_Find->setFocus();
}

void TForm_ShopList::ColumnClick(int column)
{
    SortColumn = column;
    if (m_markerColumn == column && m_marker >= 1) {
        m_marker = 0;
        SortAscending = 1;
    } else {
        m_marker = 1;
        SortAscending = 0;
    }
    m_markerColumn = column;
    QHeaderView *header = ListView1->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);

    // Rows move whole, with their ticks, hidden values and the current row.
    QTableWidgetItem *current = ListView1->currentItem();
    const int selected = selectedRow();
    QTableWidgetItem *selectedItem = selected >= 0 ? ListView1->item(selected, 0) : nullptr;
    QList<QList<QTableWidgetItem *>> rows;
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        QList<QTableWidgetItem *> items;
        for (int c = 0; c < ColumnCount; ++c)
            items.append(ListView1->takeItem(row, c));
        rows.append(items);
    }
    const bool ascending = SortAscending == 1;
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        const int order = shoplist_detail::compareTexts(a[column]->text(), b[column]->text());
        return ascending ? order < 0 : order > 0;
    });
    const QSignalBlocker blocker(ListView1);
    for (int row = 0; row < rows.size(); ++row)
        for (int c = 0; c < ColumnCount; ++c)
            ListView1->setItem(row, c, rows[row][c]);
    if (selectedItem)
        ListView1->selectRow(selectedItem->row());
    if (current)
        ListView1->selectionModel()->setCurrentIndex(ListView1->indexFromItem(current),
                                                     QItemSelectionModel::NoUpdate);
}

void TForm_ShopList::SelectAllClick()
{
    for (int row = 0; row < ListView1->rowCount(); ++row)
        ListView1->item(row, NameColumn)->setCheckState(Qt::Checked);
}

void TForm_ShopList::InvertClick()
{
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        QTableWidgetItem *item = ListView1->item(row, NameColumn);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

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
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString recId = hiddenValue(row, RecIDValue);
    {
        TForm_ShopEdit editor(this);
        editor.EditMode = QStringLiteral("Edit");
        editor.ShopRecID = recId;
        editor.exec();
    }
    try {
        const Db::Rows shops =
            Db::select(MainConnStr, QStringLiteral("select * from zt_Shop where RecID=?"),
                       {recId.toLongLong()});
        if (shops.isEmpty() || row >= ListView1->rowCount())
            return;
        fillRow(row, shops.first());
        Memo1->setPlainText(shops.first().value(QStringLiteral("Remark")).toString());
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void TForm_ShopList::DeleteClick()
{
    if (!dialogs().confirmYesNo(QStringLiteral("确定要删除所选店铺吗？")))
        return;
    try {
        bool ticked = false;
        for (int row = 0; row < ListView1->rowCount() && !ticked; ++row)
            ticked = ListView1->item(row, NameColumn)->checkState() == Qt::Checked;
        if (ticked) {
            for (int row = ListView1->rowCount() - 1; row >= 0; --row) {
                QTableWidgetItem *item = ListView1->item(row, NameColumn);
                if (item->checkState() == Qt::Checked && DeleteShopByName(item->text()))
                    ListView1->removeRow(row);
            }
            return;
        }
        const int row = selectedRow();
        if (row < 0)
            return;
        const QString name = ListView1->item(row, NameColumn)->text();
        if (DeleteShopByName(name)) {
            dialogs().message(QStringLiteral("店铺名为:\"") + name +
                              QStringLiteral("\"的店铺，删除成功！"));
            ListView1->removeRow(row);
        }
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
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
    // The list's texts in its current order, each in one cell: trimmed, line breaks as blanks.
    QStandardItemModel rows(ListView1->rowCount(), ColumnCount);
    for (int column = 0; column < ColumnCount; ++column)
        rows.setHeaderData(column, Qt::Horizontal, ListView1->horizontalHeaderItem(column)->text());
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            QString text = Text::trim(ListView1->item(row, column)->text());
            text.replace(u'\r', u' ').replace(u'\n', u' ');
            rows.setItem(row, column, new QStandardItem(text));
        }
    }
    ExportGridToExcel(&rows, ListView1);
}

void TForm_ShopList::LoadColumnWidths()
{
    try {
        const Db::Rows widths = Db::select(
            InitConnStr,
            QStringLiteral("select nWidth from defaultGrid where GridType=? order by Pos"),
            {shoplist_detail::Caption});
        for (int i = 0; i < widths.size() && i < ColumnCount; ++i)
            ListView1->setColumnWidth(i, widths[i].value(0).toInt());
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void TForm_ShopList::SaveColumnWidths()
{
    try {
        Db::Transaction tx(InitConnStr);
        const Db::Rows rows = Db::select(
            InitConnStr,
            QStringLiteral("select RecID from defaultGrid where GridType=? order by Pos"),
            {shoplist_detail::Caption});
        for (int i = 0; i < rows.size() && i < ColumnCount; ++i)
            Db::exec(InitConnStr, QStringLiteral("update defaultGrid set nWidth=? where RecID=?"),
                     {ListView1->columnWidth(i), rows[i].value(0)});
        tx.commit();
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}
