/*
 * Collects order lines in a database table and shows them in an editable list below the goods and
 * bundle pages. Double-clicks and sheet imports add lines through the batch line functions;
 * showLines then reloads the whole grid from the table, so the table and not the grid holds the
 * truth. Each grid cell carries its line's key, which ties edits and removals back to the table.
 * Cells edited in place are written at once by lineCellChanged, while price, quantity and discount
 * go through an input box that can refuse a value. The first show clears the table, and Confirmed
 * tells the opener whether to use the lines.
 */
#include "catalogue/SelGoodsBatchTrade.h"

#include "catalogue/BatchLines.h"
#include "catalogue/GoodsBrowser.h"
#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"
#include "ui/InputExcel.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace selgoodsbatch_detail {

// Item role holding the line's key. showLines sets it on every cell, so the key can be read from
// column 0 or from whichever cell was edited.
constexpr int LineKeyRole = Qt::UserRole + 1;

// Describes one column of the chosen lines: its title, the table field it shows and writes, and
// how it may be edited. A column with none of the three flags is edited as plain text.
struct LineColumnInfo
{
    const char *title;
    const char *field;
    int width;
    bool grey;     // read-only, grey
    bool ellipsis; // read-only, value through the input box
    bool flag;     // true/false
};

// The order must match the LineColumn enum and the number of entries LineColumnCount, because the
// grid's column number is used as the index here and DBGrid3EditButtonClick switches on the enum.
const LineColumnInfo LineColumns[] = {
    {"商品编号", "GoodsNO", 90, true, false, false},
    {"商品名称", "Name", 150, true, false, false},
    {"规格", "Spec", 70, true, false, false},
    {"单位", "Unit", 40, true, false, false},
    {"单价", "Price", 70, false, true, false},
    {"数量", "Count", 60, false, true, false},
    {"折扣", "Dis", 60, false, true, false},
    {"金额", "Total", 70, true, false, false},
    {"赠品", "bGift", 50, false, false, true},
    {"备注", "Remark", 120, false, false, false},
    {"组合装", "bFitGoods", 50, false, false, true},
    {"交易号", "TradeNO", 110, false, false, false},
};

// Turns a field into cell text. Flags are handled before the null test, so a null flag shows as
// "false" while other null fields show as empty cells. The words "true" and "false" must stay the
// same as those FlagDelegate offers and lineCellChanged compares.
QString lineText(const QSqlRecord &line, const LineColumnInfo &column)
{
    const QVariant value = line.value(QString::fromLatin1(column.field));
    if (column.flag)
        return value.toInt() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isNull())
        return QString();
    // A price or amount as the figure it holds; a quantity or discount as the number it is.
    const QLatin1String field(column.field);
    if (field == QLatin1String("Price") || field == QLatin1String("Total"))
        return MoneyFigure::of(value.toDouble()).text();
    if (value.typeId() == QMetaType::Double)
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

// A cell with a small "…" button at its right edge; a click on the button calls back. The
// cell's text ends before the button, cut with "…" where it needs more room.
class EllipsisDelegate : public QStyledItemDelegate
{
public:
    static constexpr int ButtonWidth = 18;

    EllipsisDelegate(std::function<void(const QModelIndex &)> clicked, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_clicked(std::move(clicked))
    {}

    // QRect::right() is the last pixel inside the cell, hence the + 1. A cell at left 100 and 60
    // wide has right 159, so the button starts at 159 - 18 + 1 = 142 and covers 142 to 159. In a
    // cell narrower than 18 the button takes the full width.
    static QRect buttonRect(const QRect &cell)
    {
        const int width = qMin(ButtonWidth, cell.width());
        return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem text = option;
        // The text area ends one pixel before the button, at 141 in a cell spanning 100 to 159, so
        // that the base class shortens the text instead of running it under the button.
        text.rect.setRight(buttonRect(option.rect).left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget *widget = option.widget;
        // An option may come without a widget; the application's style then draws the button.
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }

    // Press and release on the button are both consumed, so the base class doesn't handle them as
    // clicks on the cell. The callback runs on release only, which gives one call per click.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (buttonRect(option.rect).contains(mouse->position().toPoint())) {
                // The callback can end in showLines, which deletes and rebuilds the rows, so index
                // must not be used after this call.
                if (event->type() == QEvent::MouseButtonRelease)
                    m_clicked(index);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void(const QModelIndex &)> m_clicked;
};

// A yes/no cell picked from "false" and "true".
class FlagDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        // The order counts: setEditorData selects position 1 for "true" and position 0 for
        // anything else.
        box->addItems({QStringLiteral("false"), QStringLiteral("true")});
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        box->setCurrentIndex(index.data().toString() == QLatin1String("true") ? 1 : 0);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // Writing the text into the model raises cellChanged, and from there lineCellChanged
        // stores the flag in the table.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }
};

} // namespace selgoodsbatch_detail

TForm_selgoods_batch_Trade::TForm_selgoods_batch_Trade(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_selgoods_batch_Trade"));
    setWindowTitle(QStringLiteral("选择商品（批量）"));
    resize(860, 620);
    buildUi();
}

void TForm_selgoods_batch_Trade::buildUi()
{
    using namespace selgoodsbatch_detail;
    GoodsBrowser::Options options;
    options.fieldList = QStringLiteral("Name,Provider,Remark,GoodsNO,RecID,OrderCount,Stock,Spec,"
                                       "Unit,Stocks_warning,Class,Price_detail,Price_wholesale,"
                                       "Price_member,Price_cost,pyCode");
    options.searchColumns = {QStringLiteral("GoodsNO"), QStringLiteral("Name"),
                             QStringLiteral("pyCode"),  QStringLiteral("Spec"),
                             QStringLiteral("barCode"), QStringLiteral("Trade_name")};
    options.showPageLabel = false;
    options.remarkBesideList = true;
    options.pictures.pageFolder = QStringLiteral("temp");
    options.pictures.withStatus = true;
    Goods = new GoodsBrowser(options);
    Goods->setObjectName(QStringLiteral("TabSheet1"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    DBGrid4 = new RecordGrid(TabSheet2);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->setColumns(BundleGoodsColumns());
    auto *bundleLayout = new QVBoxLayout(TabSheet2);
    bundleLayout->setContentsMargins(0, 0, 0, 0);
    bundleLayout->addWidget(DBGrid4);

    PageControl3 = new QTabWidget;
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    PageControl3->addTab(Goods, QStringLiteral("普通商品"));
    PageControl3->addTab(TabSheet2, QStringLiteral("组合装商品"));

    // The buttons get the dialog as a first parent; the layouts move them to the page they are
    // placed on.
    auto makeButton = [this](const QString &text, const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        return button;
    };
    SpeedButton3 = makeButton(QStringLiteral("导入"), "SpeedButton3");
    SpeedButton1 = makeButton(QStringLiteral("确定"), "SpeedButton1");
    SpeedButton2 = makeButton(QStringLiteral("取消"), "SpeedButton2");
    Label11 = new QLabel(QStringLiteral("<a href=\"sample\">格式样本&gt;&gt;</a>"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setTextFormat(Qt::RichText);

    DBGrid3 = new QTableWidget(0, LineColumnCount);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setToolTip(QStringLiteral("双击撤销选择"));
    QStringList titles;
    for (const LineColumnInfo &column : LineColumns)
        titles.append(QString::fromUtf8(column.title));
    DBGrid3->setHorizontalHeaderLabels(titles);
    // A view doesn't take ownership of its delegates, so the grid is given as parent to delete
    // them with it. One object serves all the ellipsis columns.
    auto *ellipsis = new EllipsisDelegate(
        [this](const QModelIndex &index) {
            // DBGrid3EditButtonClick works on the current cell and takes no index, so the clicked
            // cell has to become current first.
            DBGrid3->setCurrentCell(index.row(), index.column());
            Guarded(this, &TForm_selgoods_batch_Trade::DBGrid3EditButtonClick)();
        },
        DBGrid3);
    auto *flag = new FlagDelegate(DBGrid3);
    for (int i = 0; i < LineColumnCount; ++i) {
        // The designed room for the text, widened to the column's figure, and the button.
        const LineColumnInfo &column = LineColumns[i];
        // The button's width is taken off before the text is fitted and added back afterwards. For
        // the price column, 70 - 18 = 52 goes into the fitting and 18 is added to its result, so
        // the button never eats into the text's room.
        const int button = column.ellipsis ? EllipsisDelegate::ButtonWidth : 0;
        DBGrid3->setColumnWidth(
            i, FittedSaleLineWidth(column.width - button, QString::fromUtf8(column.title)) + button);
        if (LineColumns[i].ellipsis)
            DBGrid3->setItemDelegateForColumn(i, ellipsis);
        else if (LineColumns[i].flag)
            DBGrid3->setItemDelegateForColumn(i, flag);
    }
    DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is left out of the edit triggers because it removes the line. Editing starts
    // with a click on the selected cell, the edit key or typing.
    DBGrid3->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    DBGrid3->verticalHeader()->setDefaultSectionSize(20);
    DBGrid3->verticalHeader()->hide();

    auto *chosenBar = new QHBoxLayout;
    chosenBar->addWidget(SpeedButton3);
    chosenBar->addWidget(Label11);
    chosenBar->addStretch();
    chosenBar->addWidget(SpeedButton1);
    chosenBar->addWidget(SpeedButton2);
    auto *chosenPage = new QWidget;
    auto *chosenLayout = new QVBoxLayout(chosenPage);
    chosenLayout->setContentsMargins(0, 0, 0, 0);
    chosenLayout->addLayout(chosenBar);
    chosenLayout->addWidget(DBGrid3, 1);
    auto *lower = new QTabWidget;
    lower->setObjectName(QStringLiteral("PageControl1"));
    lower->addTab(chosenPage, QStringLiteral("已选择"));

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(PageControl3);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    using Self = TForm_selgoods_batch_Trade;
    connect(PageControl3, &QTabWidget::currentChanged, this,
            Guarded(this, &Self::PageControl3Change));
    connect(Goods->DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &Self::DBGrid1DblClick));
    connect(DBGrid4, &RecordGrid::gridDoubleClicked, this, Guarded(this, &Self::DBGrid4DblClick));
    connect(DBGrid3, &QTableWidget::cellDoubleClicked, this, Guarded(this, &Self::DBGrid3DblClick));
    // cellChanged also fires for items set by code, which is why showLines raises m_filling while
    // it fills the grid.
    connect(DBGrid3, &QTableWidget::cellChanged, this, Guarded(this, &Self::lineCellChanged));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton3Click));
    connect(Label11, &QLabel::linkActivated, this, Guarded(this, &Self::Label11Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton2Click));
}

void TForm_selgoods_batch_Trade::showEvent(QShowEvent *event)
{
    // FormShow empties the table of chosen lines, so it is tied to the first show; running it
    // again would drop what the user has collected.
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_selgoods_batch_Trade::FormShow()
{
    Goods->BuildClassTree();
    Goods->LoadAllGoods();
    Goods->Edit1->setFocus();
    // The table holds exactly the lines of this run.
    ClearBatchLines();
    // Follows the clearing, so the grid starts empty; 0 asks for no particular current line.
    showLines(0);
    Confirmed = false;
}

// Loads the bundles when their tab is first opened and keeps them for the life of the window. The
// flag is set last, so a query that throws leaves it false and the next visit tries again.
void TForm_selgoods_batch_Trade::PageControl3Change()
{
    if (PageControl3->currentWidget() != TabSheet2 || m_bundlesOpen)
        return;
    DBGrid4->setRows(
        Db::select(MainConnStr, QStringLiteral("SELECT * FROM zt_GoodsFit ORDER BY GoodsNO")));
    m_bundlesOpen = true;
}

void TForm_selgoods_batch_Trade::DBGrid1DblClick()
{
    const QSqlRecord goods = Goods->currentGoods();
    if (goods.isEmpty())
        return;
    // The result of AddBatchLine is used as the key of the line to make current, so the user sees
    // the line just added. DBGrid4DblClick does the same for bundles, passing true as the bundle
    // flag.
    showLines(AddBatchLine(goods, false, PriceType));
}

void TForm_selgoods_batch_Trade::DBGrid4DblClick()
{
    const QSqlRecord bundle = DBGrid4->currentRecord();
    if (bundle.isEmpty())
        return;
    showLines(AddBatchLine(bundle, true, PriceType));
}

// Removes the current line from the table and then picks its neighbour from the grid, which still
// shows the old rows. With five rows and row 2 removed, the key of row 3 becomes current; with row
// 4 removed, that of row 3. Removing the only line leaves next at 0 and the list empty.
void TForm_selgoods_batch_Trade::DBGrid3DblClick()
{
    const qint64 key = currentLineKey();
    if (key == 0)
        return;
    const int row = DBGrid3->currentRow();
    DeleteBatchLine(key);
    // The line after the removed one becomes current, or the one before at the end.
    qint64 next = 0;
    if (row + 1 < DBGrid3->rowCount())
        next = DBGrid3->item(row + 1, 0)->data(selgoodsbatch_detail::LineKeyRole).toLongLong();
    else if (row > 0)
        next = DBGrid3->item(row - 1, 0)->data(selgoodsbatch_detail::LineKeyRole).toLongLong();
    showLines(next);
}

// Offers the current cell's text for change and stores the answer for the line's key. Only the
// quantity, price and discount columns are accepted; in any other column the method returns
// without asking.
void TForm_selgoods_batch_Trade::DBGrid3EditButtonClick()
{
    const qint64 key = currentLineKey();
    if (key == 0)
        return;
    const int column = DBGrid3->currentColumn();
    BatchValue value;
    QString prompt;
    switch (column) {
    case CountColumn:
        value = BatchValue::Count;
        prompt = QStringLiteral("数量");
        break;
    case PriceColumn:
        value = BatchValue::Price;
        prompt = QStringLiteral("单价");
        break;
    case DisColumn:
        value = BatchValue::Dis;
        prompt = QStringLiteral("折扣");
        break;
    default:
        return;
    }
    const QString current = DBGrid3->item(DBGrid3->currentRow(), column)->text();
    // A cancelled box yields the old text, which then takes the same path as a typed answer.
    const QString answer =
        dialogs().input(QStringLiteral("修改为"), prompt, current).value_or(current);
    QString refusal;
    // A refused value shows the reason and leaves the grid as it was. After an accepted one the
    // whole list is reloaded, so other fields of the line are shown as the table now holds them.
    if (!SetBatchLineValue(key, value, answer, &refusal)) {
        dialogs().message(refusal);
        return;
    }
    showLines(key);
}

void TForm_selgoods_batch_Trade::SpeedButton3Click()
{
    importSheet();
}

// Asks for a workbook and sheet, reads the sheet into memory and turns it into lines. An empty
// connection string ends the import without a message; a failed read or import shows its error
// text and skips the reload.
void TForm_selgoods_batch_Trade::importSheet()
{
    QString connStr;
    QString sheetName;
    {
        // The inner block destroys the chooser before the sheet is read, so its two results are
        // copied out first.
        TForm_InputExcel chooser(this);
        chooser.exec();
        connStr = chooser.ExcelConnStr;
        sheetName = chooser.SheetName;
    }
    if (connStr.isEmpty())
        return;
    Sheet::Table sheet;
    QString error;
    if (!Sheet::readTable(WorkbookPathOf(connStr), sheetName, &sheet, &error)) {
        dialogs().error(error);
        return;
    }
    // Only a negative result is a failure; 0 or more goes on to the reload.
    if (ImportBatchLines(sheet, &error) < 0) {
        dialogs().error(error);
        return;
    }
    // The key is taken from the old grid before the reload, so the line that was current stays
    // current among the imported ones.
    showLines(currentLineKey());
}

void TForm_selgoods_batch_Trade::Label11Click()
{
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir(AppDir).filePath(QStringLiteral("sample_TradeGoodsList.xls"))));
}

void TForm_selgoods_batch_Trade::SpeedButton1Click()
{
    Confirmed = true;
    // Leaving the cell being edited saves it.
    DBGrid3->setCurrentIndex(QModelIndex());
    // By now a pending edit has gone through cellChanged and lineCellChanged into the table. This
    // must come before accept, because the opener reads the lines once the modal run returns.
    accept();
}

// The lines already collected stay in the table after a cancel; Confirmed is what tells the opener
// to ignore them, and the next window clears them when it is first shown.
void TForm_selgoods_batch_Trade::SpeedButton2Click()
{
    Confirmed = false;
    reject();
}

qint64 TForm_selgoods_batch_Trade::currentLineKey() const
{
    const int row = DBGrid3->currentRow();
    // Without a current row or an item in it the answer is 0, which callers take as "no line" and
    // do nothing.
    if (row < 0 || row >= DBGrid3->rowCount() || !DBGrid3->item(row, 0))
        return 0;
    return DBGrid3->item(row, 0)->data(selgoodsbatch_detail::LineKeyRole).toLongLong();
}

// Rebuilds the grid from the table and makes the line with currentKey current. When no line has
// that key, as with 0, the first line becomes current; an empty list gets no current cell.
void TForm_selgoods_batch_Trade::showLines(qint64 currentKey)
{
    using namespace selgoodsbatch_detail;
    const Db::Rows lines = LoadBatchLines();
    // The column is read before the rows are dropped, since that also loses the current cell. It
    // is -1 when nothing was current, and qMax turns that into column 0.
    const int column = qMax(0, DBGrid3->currentColumn());
    // While this is set lineCellChanged returns at once; otherwise each item placed below would be
    // written back to the table it was just read from.
    m_filling = true;
    DBGrid3->setRowCount(0);
    DBGrid3->setRowCount(int(lines.size()));
    int current = -1;
    for (int row = 0; row < lines.size(); ++row) {
        const QSqlRecord &line = lines.at(row);
        const qint64 key = line.value("LineKey").toLongLong();
        if (key == currentKey)
            current = row;
        for (int c = 0; c < LineColumnCount; ++c) {
            auto *item = new QTableWidgetItem(lineText(line, LineColumns[c]));
            item->setData(LineKeyRole, key);
            const bool editable = !LineColumns[c].grey && !LineColumns[c].ellipsis;
            // New items are editable by default, so the flag has to be taken away from grey and
            // ellipsis columns. Ellipsis cells then change only through the input box.
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                                    : item->flags() & ~Qt::ItemIsEditable);
            if (LineColumns[c].grey)
                item->setBackground(QColor(0xC0, 0xC0, 0xC0));
            DBGrid3->setItem(row, c, item);
        }
    }
    m_filling = false;
    if (current < 0 && !lines.isEmpty())
        current = 0;
    if (current >= 0)
        DBGrid3->setCurrentCell(current, column);
}

// Stores an in-place edit in the table at once, without reloading the grid. Only the gift, remark,
// bundle and trade number columns get past the checks. Flags are stored as 1 or 0: choosing "true"
// in the gift column writes 1 to bGift of the line whose key the cell carries.
void TForm_selgoods_batch_Trade::lineCellChanged(int row, int column)
{
    using namespace selgoodsbatch_detail;
    if (m_filling || row < 0 || column < 0 || column >= LineColumnCount)
        return;
    const LineColumnInfo &info = LineColumns[column];
    if (info.grey || info.ellipsis)
        return;
    const QTableWidgetItem *item = DBGrid3->item(row, column);
    if (!item)
        return;
    const QVariant value = info.flag ? QVariant(item->text() == QLatin1String("true") ? 1 : 0)
                                     : QVariant(item->text());
    SetBatchLineField(item->data(LineKeyRole).toLongLong(), QString::fromLatin1(info.field), value);
}
