/*
 * Takes counted quantities from an Excel sheet through three pages run by the base wizard.
 * Choosing a workbook lists its sheets; 下一步 reads the chosen one into m_table and splits its
 * columns between the match list and the list of unmatched file fields. The widgets themselves
 * hold the matching: a field sits either in its own list or in a match, and a file field carries
 * its sheet column along as item data. checkSheet() turns the matched columns into count lines and
 * lets checkRows() decide whether the result page opens.
 */
#include "stock/InToData_Excel1.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace intodataexcel1_detail {

const QString barcodeField = QStringLiteral("条码");
const QString quantityField = QStringLiteral("数量");

// The values are compared with PageControl1's current index, so their order has to be the order in
// which buildUi() adds the pages: 0, 1, 2.
enum Page { FilePage, MatchPage, ResultPage };

// A file field remembers its sheet column, so two titles alike but for letter case stay apart.
QListWidgetItem *newFileField(const QString &name, int column)
{
    auto *item = new QListWidgetItem(name);
    item->setData(Qt::UserRole, column);
    return item;
}

// The selected item of a list, or null.
QListWidgetItem *selectedOf(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace intodataexcel1_detail

TForm_InToData_Excel1::TForm_InToData_Excel1(QWidget *owner)
    : CountImportWizard(QStringLiteral("从Excel导入"), owner)
{
    setObjectName(QStringLiteral("Form_InToData_Excel1"));
    buildUi();
    showPage(intodataexcel1_detail::FilePage, false, true, false);
}

// The page functions create the buttons and lists, so they run before the signals are connected;
// connecting first would use null members.
void TForm_InToData_Excel1::buildUi()
{
    PageControl1->addWidget(newFilePage());
    PageControl1->addWidget(newMatchPage());
    PageControl1->addWidget(newResultPage());

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_InToData_Excel1::SpeedButton1Click));
    connect(SpeedButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_InToData_Excel1::SpeedButton2Click));
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this,
            [this] { RunGuarded([this] { ListView1DblClick(); }); });
}

QWidget *TForm_InToData_Excel1::newFilePage()
{
    auto *page = new QWidget(PageControl1);
    auto *layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("请选择文件："), page), 0, 0, 1, 3);
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1, 1, 0);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    layout->addWidget(SpeedButton1, 1, 1);
    Label3 = new QLabel(QStringLiteral("文件模板"), page);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    layout->addWidget(Label3, 1, 2);
    auto *sheetLabel = new QLabel(QStringLiteral("请选择工作表："), page);
    layout->addWidget(sheetLabel, 2, 0, 1, 3);
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Only a listed sheet can be chosen, so a current index below 0 means that none has been.
    ComboBox1->setEditable(false);
    sheetLabel->setBuddy(ComboBox1);
    layout->addWidget(ComboBox1, 3, 0);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(4, 1);
    return page;
}

QWidget *TForm_InToData_Excel1::newMatchPage()
{
    auto *page = new QWidget(PageControl1);
    auto *layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("请选择系统字段和文件字段进行匹配："), page), 0, 0,
                      1, 3);
    layout->addWidget(new QLabel(QStringLiteral("文件字段："), page), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("系统字段："), page), 1, 2);
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(ListBox1, 2, 0);
    SpeedButton2 = NewNamedButton(QStringLiteral("添加"), QStringLiteral("SpeedButton2"), page);
    SpeedButton2->setAutoDefault(false);
    layout->addWidget(SpeedButton2, 2, 1, Qt::AlignCenter);
    ListBox2 = new QListWidget(page);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    layout->addWidget(ListBox2, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("匹配结果："), page), 3, 0, 1, 3);
    ListView1 = new QTreeWidget(page);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("文件字段"), QStringLiteral("系统字段")});
    ListView1->setColumnWidth(0, 200);
    ListView1->setToolTip(QStringLiteral("双击删除"));
    layout->addWidget(ListView1, 4, 0, 1, 3);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(4, 1);
    return page;
}

void TForm_InToData_Excel1::SpeedButton1Click()
{
    const QString path = browseInto(Edit1, QStringLiteral("Excel 文件 (*.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    // Emptied before the read: when the new file fails, no sheet of the former one stays on offer
    // and openMatching() stops at its sheet check.
    ComboBox1->clear();
    QString error;
    const QStringList sheets = Sheet::sheetNames(path, &error);
    if (!error.isEmpty()) {
        dialogs().error(QStringLiteral("您要导入的文件错误，请重新选择！"));
        Edit1->setFocus();
        return;
    }
    ComboBox1->addItems(sheets);
    // Adding items to an empty combo box selects the first one; the selection is taken back so
    // that the user has to name the sheet.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setFocus();
}

// Going back leaves the lists alone, so the matches are still there after the result page;
// returning to the file page and pressing 下一步 builds them anew.
void TForm_InToData_Excel1::BitBtn1Click()
{
    using namespace intodataexcel1_detail;
    if (PageControl1->currentIndex() == ResultPage)
        showPage(MatchPage, true, true, false);
    else if (PageControl1->currentIndex() == MatchPage)
        showPage(FilePage, false, true, false);
}

void TForm_InToData_Excel1::BitBtn2Click()
{
    using namespace intodataexcel1_detail;
    if (PageControl1->currentIndex() == FilePage)
        openMatching();
    else if (PageControl1->currentIndex() == MatchPage)
        checkSheet();
}

void TForm_InToData_Excel1::openMatching()
{
    using namespace intodataexcel1_detail;
    const QString path = Edit1->text();
    if (path.isEmpty()) {
        dialogs().error(QStringLiteral("请选择您要导入的文件！"));
        Edit1->setFocus();
        return;
    }
    if (!QFileInfo::exists(path)) {
        dialogs().error(MissingFileMessage);
        Edit1->setFocus();
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        dialogs().error(QStringLiteral("请选择您要导入的工作表，请重新选择！"));
        ComboBox1->setFocus();
        return;
    }
    ListBox1->clear();
    ListBox2->clear();
    ListView1->clear();
    QString error;
    // Read into a local table and taken over below only on success; a failed read keeps m_table as
    // it was, while the three lists are already empty.
    Sheet::Table table;
    // The file named in the path field is the one read, whichever file listed the sheets.
    if (!Sheet::readTable(path, ComboBox1->currentText(), &table, &error)) {
        dialogs().error(error);
        return;
    }
    m_table = table;
    // Titles that are exactly a system field's name match it by themselves.
    for (int column = 0; column < m_table.columns.size(); ++column) {
        const QString &name = m_table.columns.at(column);
        // The first column of a name wins. With the titles 条码, 名称, 数量, 条码, columns 0 and 2 are
        // matched, while 名称 (1) and the second 条码 (3) go to the file fields.
        if ((name == barcodeField || name == quantityField) && matchedColumn(name) < 0)
            addMatch(column, name, name);
        else
            ListBox1->addItem(newFileField(name, column));
    }
    // A system field without a match is left to the user; checkSheet() later takes an empty list
    // here as proof that both are matched.
    for (const QString &field : {barcodeField, quantityField}) {
        if (matchedColumn(field) < 0)
            ListBox2->addItem(field);
    }
    showPage(MatchPage, true, true, false);
}

void TForm_InToData_Excel1::addMatch(int column, const QString &fileField,
                                     const QString &systemField)
{
    auto *match = new QTreeWidgetItem({fileField, systemField});
    match->setData(0, Qt::UserRole, column);
    ListView1->addTopLevelItem(match);
}

// At most one match exists per system field, since matching removes it from ListBox2 and only
// taking the match back returns it, so the first hit is the answer. Columns count from 0, which
// leaves -1 free for none.
int TForm_InToData_Excel1::matchedColumn(const QString &systemField) const
{
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *match = ListView1->topLevelItem(i);
        if (match->text(1) == systemField)
            return match->data(0, Qt::UserRole).toInt();
    }
    return -1;
}

void TForm_InToData_Excel1::SpeedButton2Click()
{
    using namespace intodataexcel1_detail;
    QListWidgetItem *fileField = selectedOf(ListBox1);
    if (!fileField) {
        dialogs().error(QStringLiteral("请选择文件字段！"));
        return;
    }
    QListWidgetItem *systemField = selectedOf(ListBox2);
    if (!systemField) {
        dialogs().error(QStringLiteral("请选择系统字段！"));
        return;
    }
    // The match copies what it needs from both items before they are deleted; deleting a list item
    // also takes it out of its list.
    addMatch(fileField->data(Qt::UserRole).toInt(), fileField->text(), systemField->text());
    delete fileField;
    delete systemField;
    // What is left is not chosen by itself.
    ListBox1->clearSelection();
    ListBox2->clearSelection();
}

// Undoes SpeedButton2Click(): both fields return to the ends of their lists, the file field with
// its column, so it can be matched again.
void TForm_InToData_Excel1::ListView1DblClick()
{
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *match = selected.first();
    ListBox1->addItem(
        intodataexcel1_detail::newFileField(match->text(0), match->data(0, Qt::UserRole).toInt()));
    ListBox2->addItem(match->text(1));
    delete match;
    ListView1->clearSelection();
}

void TForm_InToData_Excel1::checkSheet()
{
    using namespace intodataexcel1_detail;
    // Results of an earlier check go first, so a refusal below leaves none behind.
    clearResults();
    if (ListView1->topLevelItemCount() == 0) {
        dialogs().error(QStringLiteral("匹配结果不能为空，请重新添加！"));
        return;
    }
    // With 条码 alone matched, 数量 is still listed and the count is 1. Past this test both
    // matchedColumn() calls find a column, never -1.
    if (ListBox2->count() > 0) {
        dialogs().error(QStringLiteral("匹配字段太少，请重新添加！"));
        return;
    }
    const QList<CountLine> lines =
        CountLinesFromSheet(m_table, matchedColumn(barcodeField), matchedColumn(quantityField));
    if (!checkRows(lines, QStringLiteral("导入产品编号为空"), this))
        return;
    showPage(ResultPage, true, false, true);
}
