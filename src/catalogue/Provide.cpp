/*
 * Keeps the supplier list: a grid of suppliers with a search bar above it and the current row's
 * remark in a memo below. It serves as the maintenance window or, through runPicker(), as a modal
 * picker. Rows reach the grid through loadList(), which keeps the condition so that a save or a
 * deletion can repeat it. Remark edits are not written while typing: they are flagged, and
 * storeRemark() saves them when the row moves or the list reloads. m_remarkRecId, m_remarkChanged
 * and m_loading tie the memo's text to the row it came from, so their order of change matters.
 */
#include "catalogue/Provide.h"

#include "catalogue/CatalogueLists.h"
#include "catalogue/ProviderEdit.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

TForm_provide::TForm_provide(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("供应商目录"));
    buildUi();
}

void TForm_provide::buildUi()
{
    ComboBox1 = NewFuzzyModeBox(ProviderSearchModes(), this);
    Edit_Find = NewSearchBox(this, this);
    Edit_Find->setMaxVisibleItems(30);
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BitBtn7 = button("BitBtn7", QStringLiteral("查询"));
    BitBtn1 = button("BitBtn1", QStringLiteral("新建"));
    BitBtn2 = button("BitBtn2", QStringLiteral("修改"));
    BitBtn3 = button("BitBtn3", QStringLiteral("删除"));
    BitBtn4 = button("BitBtn4", QStringLiteral("导出"));
    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{QStringLiteral("供应商名称"), QStringLiteral("Name"), 140},
                         {QStringLiteral("联系人"), QStringLiteral("LinkMan"), 80},
                         {QStringLiteral("地址"), QStringLiteral("Adr"), 160},
                         {QStringLiteral("邮编"), QStringLiteral("Zip"), 60},
                         {QStringLiteral("电话"), QStringLiteral("Phone"), 100},
                         {QStringLiteral("传真"), QStringLiteral("Fax"), 100},
                         {QStringLiteral("Email"), QStringLiteral("Email"), 120},
                         {QStringLiteral("QQ"), QStringLiteral("QQ"), 80},
                         {QStringLiteral("经营范围"), QStringLiteral("Range"), 160}});
    DBGrid2->setTitleSort(RecordGrid::TitleSort::ByField);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    auto *pages = new QTabWidget(this);
    pages->addTab(DBMemo1, QStringLiteral("备注"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGrid2);
    splitter->addWidget(pages);
    splitter->setStretchFactor(0, 3);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(ComboBox1);
    bar->addWidget(Edit_Find, 1);
    for (QPushButton *b : {BitBtn7, BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        bar->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    layout->addWidget(StatusBar1);

    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_provide::ComboBox1Change)(); });
    connect(BitBtn7, &QPushButton::clicked, this, Guarded(this, &TForm_provide::BitBtn7Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_provide::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm_provide::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TForm_provide::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded(this, &TForm_provide::BitBtn4Click));
    connect(DBGrid2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_provide::DBGrid2DblClick));
    connect(DBGrid2, &RecordGrid::rowMoved, this, [this](int row) {
        // The memo still holds the text of the row being left, and m_remarkRecId still names that
        // row. A pending remark must therefore be stored before either is overwritten below.
        RunGuarded([this] { storeRemark(); });
        // setPlainText() emits textChanged. Without this flag, loading a remark would count as a
        // user's edit and the row would be saved again on the next move.
        m_loading = true;
        DBMemo1->setPlainText(DBGrid2->currentValue(QStringLiteral("Remark")).toString());
        m_loading = false;
        m_remarkRecId = DBGrid2->currentValue(QStringLiteral("RecID")).toLongLong();
        m_remarkChanged = false;
        // The grid counts rows from 0 and the message from 1, so row 0 is passed on as 1.
        StatusBar1->showMessage(RowPositionText(row + 1));
        updateStatus();
    });
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_remarkChanged = true;
    });
}

// The list is a child of the local dialog and dies with it; its result is copied into the return
// value before that happens. Closing the dialog without a double-click returns an empty string.
// The search button is not hidden, so the picker can still be filtered.
QString TForm_provide::runPicker(QWidget *owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("供应商目录"));
    auto *list = new TForm_provide(&dialog);
    list->OpenMode = QStringLiteral("选择");
    for (QPushButton *b : {list->BitBtn1, list->BitBtn2, list->BitBtn3, list->BitBtn4})
        b->hide();
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    connect(list, &TForm_provide::picked, &dialog, &QDialog::accept);
    dialog.resize(760, 480);
    dialog.exec();
    return list->SelProviderName;
}

void TForm_provide::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_provide::FormShow()
{
    loadList({});
    Edit_Find->setFocus();
}

// The pending remark has to be stored first, while the grid still holds the row it belongs to:
// storeRemark() looks the row up there and would not find it once another search had replaced the
// rows.
void TForm_provide::loadList(const BoundSql &condition)
{
    storeRemark();
    m_condition = condition;
    // Id 0 means the memo belongs to no row. If storeRemark() is reached while the rows are being
    // replaced, it returns at once; the next row move sets the new id.
    m_remarkRecId = 0;
    DBGrid2->setRows(LoadProviders(condition));
    updateStatus();
}

void TForm_provide::reloadAt(qint64 recId)
{
    loadList(m_condition);
    MoveToRecID(DBGrid2, recId);
}

void TForm_provide::updateStatus()
{
    // Panel 1 is the record count; the move message stands beside it.
    auto *count = StatusBar1->findChild<QLabel *>(QStringLiteral("Panel1"));
    // The label is created on the first call and found by its object name afterwards, so later
    // calls change its text instead of adding another label. As a permanent widget it is not
    // covered by the messages of showMessage().
    if (!count) {
        count = new QLabel(StatusBar1);
        count->setObjectName(QStringLiteral("Panel1"));
        StatusBar1->addPermanentWidget(count);
    }
    count->setText(RowCountText(DBGrid2->records()->rowCount()));
}

// Finds the row by the remembered RecID, not by the current row, because the grid has already
// moved on when rowMoved arrives. The whole record is rebuilt from the grid row and just its
// Remark replaced, so the other fields are passed to SaveProvider() with it.
void TForm_provide::storeRemark()
{
    if (!m_remarkChanged || m_remarkRecId == 0)
        return;
    m_remarkChanged = false;
    const qint64 recId = m_remarkRecId;
    for (int row = 0; row < DBGrid2->records()->rowCount(); ++row) {
        if (DBGrid2->records()->value(row, QStringLiteral("RecID")).toLongLong() != recId)
            continue;
        ProviderRecord record = ProviderFromRow(DBGrid2->records()->record(row));
        record.Remark = DBMemo1->toPlainText();
        SaveProvider(record);
    }
}

void TForm_provide::ComboBox1Change()
{
    Edit_Find->clear();
    Edit_Find->setFocus();
    const int mode = ComboBox1->currentIndex();
    if (mode == ProviderShowAll || mode == ProviderFuzzy) {
        loadList({});
        return;
    }
    // The remaining modes search one kind of value: they offer recent values in the box and leave
    // the grid as it is until a search is run.
    OfferSearchValues(Edit_Find, RecentProviderValues(mode));
}

void TForm_provide::BitBtn7Click()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    // A combo box without a selection reports -1, which is searched as the fuzzy mode.
    const int mode = ComboBox1->currentIndex() < 0 ? ProviderFuzzy : ComboBox1->currentIndex();
    if (mode == ProviderShowAll)
        return;
    loadList(ProviderSearchCondition(mode, text));
    Edit_Find->setFocus();
}

void TForm_provide::BitBtn1Click()
{
    // Nothing is reloaded here: the dialog calls reloadAt() itself after a save, and it can save
    // several suppliers before it closes.
    TForm_ProviderEdit edit(this, true);
    edit.exec();
    updateStatus();
}

void TForm_provide::BitBtn2Click()
{
    if (DBGrid2->isEmpty())
        return;
    TForm_ProviderEdit edit(this, false);
    edit.exec();
}

void TForm_provide::BitBtn3Click()
{
    if (DBGrid2->isEmpty())
        return;
    if (!dialogs().confirm(QStringLiteral("确定删除吗？")))
        return;
    const int row = DBGrid2->currentRow();
    // loadList() stores a pending remark first. Dropping it here keeps the supplier just deleted
    // from being passed to SaveProvider() again.
    m_remarkChanged = false;
    DeleteProvider(DBGrid2->currentValue(QStringLiteral("RecID")).toLongLong());
    loadList(m_condition);
    // After the reload the old index belongs to the row that followed. With ten rows, deleting
    // index 4 brings the former row 5 there; deleting index 9 leaves 8 as the highest index.
    MoveToRowOrLast(DBGrid2, row);
}

void TForm_provide::BitBtn4Click()
{
    if (!DBGrid2->isEmpty())
        ExportGridToExcel(nullptr, DBGrid2);
}

void TForm_provide::DBGrid2DblClick()
{
    if (OpenMode != QStringLiteral("选择"))
        return;
    // A double-click on an empty list still closes the picker, with the same empty name as closing
    // it without a pick.
    SelProviderName =
        DBGrid2->isEmpty() ? QString() : DBGrid2->currentValue(QStringLiteral("Name")).toString();
    emit picked();
}

bool TForm_provide::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &TForm_provide::BitBtn7Click)();
        // Returning true consumes the key press, so the combo box does not handle the same Enter
        // after the search has run.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
