/*
 * Ranks customers by trade count, amount, gross profit or points. BuildRanking works in three
 * steps: a stoppable read, writing the ranked rows to a scratch table under a progress display,
 * and reading them back for the grid. The confirm button starts it directly, and a newly chosen
 * radio button marks its column and then presses that button. m_marked holds the measure last
 * marked and tells a real change from a repeated click.
 */
#include "statistics/sta_customerorder.h"

#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/RecordGrid.h"
#include "ui/StoppableRead.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace sta_customerorder_detail {

// Same order as RadioButton1 to RadioButton4, since measure() turns the index of the checked
// button into an entry here: index 2, RadioButton3, yields Profit. markMeasureColumn walks the
// same list, so a measure left out would never be recoloured.
const CustomerRankMeasure Measures[] = {CustomerRankMeasure::Times, CustomerRankMeasure::Amount,
                                        CustomerRankMeasure::Profit, CustomerRankMeasure::Score};

const QColor MeasureColour = QColor(0x00, 0xff, 0x00); // lime

LedgerFrameSpec frameSpec()
{
    LedgerFrameSpec spec;
    spec.caption = QStringLiteral("客户排行");
    spec.gridName = QStringLiteral("DBGrid1");
    spec.wheelMovesRow = true;
    const auto add = [&spec](const char *field, const char *title, int width) {
        spec.columns.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    // Has to stay the first column, because the constructor sets RankDelegate on column 0.
    add("Rank", "排行", 60);
    spec.columns.last().foreground = Qt::red;
    add("CustomerID", "网名", 140);
    add("Name", "姓名", 100);
    add("Times", "交易次数", 80);
    add("Amount", "交易额", 100);
    add("Profit", "毛利", 80);
    add("Score", "积分", 80);
    return spec;
}

// The place stands out in a larger type.
class RankDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option, font included, from the index; the pixel size is set
        // afterwards so that it is not overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setPixelSize(13);
    }
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // Replaces Qt's own conversion, which formats numbers by locale and could show place 1234
        // as 1,234.
        return RecordTableModel::valueText(value);
    }
};

QRadioButton *radio(const char *caption, const char *name, QWidget *parent)
{
    auto *button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace sta_customerorder_detail

TForm_sta_customerorder::TForm_sta_customerorder(QWidget *parent)
    : LedgerFrame(sta_customerorder_detail::frameSpec(), parent)
{
    using namespace sta_customerorder_detail;
    DBGrid1 = grid();
    // The view does not take ownership of a delegate, so the grid is made its parent and deletes
    // it.
    DBGrid1->setItemDelegateForColumn(0, new RankDelegate(DBGrid1));
    // The ranking has no period.
    DateTimePicker1->hide();
    DateTimePicker2->hide();
    QWidget *panel = filterPanel();
    RadioButton1 = radio("按成交次数", "RadioButton1", panel);
    RadioButton2 = radio("按交易额", "RadioButton2", panel);
    RadioButton3 = radio("按毛利", "RadioButton3", panel);
    RadioButton4 = radio("按积分", "RadioButton4", panel);
    auto *choices = new QButtonGroup(this);
    for (QRadioButton *button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        choices->addButton(button);
    // Agrees with the initial m_marked and comes before markMeasureColumn below, which asks
    // measure() for the column to mark. Checking a button in code emits no clicked signal, so this
    // starts no run.
    RadioButton1->setChecked(true);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), panel);
    SpeedButton1 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton1"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));

    auto *row = new QHBoxLayout(panel);
    for (QRadioButton *button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        row->addWidget(button);
    row->addSpacing(12);
    row->addWidget(suiButton1);
    row->addStretch(1);
    row->addWidget(SpeedButton1);

    using W = TForm_sta_customerorder;
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &W::suiButton1Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    for (QRadioButton *button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        connect(button, &QRadioButton::clicked, this, Guarded(this, &W::measureClicked));
    markMeasureColumn();
    resize(760, 520);
}

CustomerRankMeasure TForm_sta_customerorder::measure() const
{
    using sta_customerorder_detail::Measures;
    const QRadioButton *buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i) {
        if (buttons[i]->isChecked())
            return Measures[i];
    }
    // Fallback for no checked button, the same measure the window starts with.
    return CustomerRankMeasure::Times;
}

void TForm_sta_customerorder::FormShow()
{
    suiButton1->setFocus();
}

void TForm_sta_customerorder::BuildRanking()
{
    // Read once and used for both the ranking and the final read, so a radio button changed in
    // between cannot mix two measures.
    const CustomerRankMeasure chosen = measure();
    // A disabled button ignores click() as well as the mouse, so no second run starts from it
    // while this one is under way.
    suiButton1->setEnabled(false);
    // Enables the button again on every way out, exceptions included, unless dismissed.
    auto enableAgain = qScopeGuard([this] { suiButton1->setEnabled(true); });
    // The ranking is read in a thread of its own; the window's own copy of the scratch table
    // lives on this thread's connection, so the rows are written here.
    const auto read = StoppableRead(this, [chosen] { return ReadCustomerRanking(chosen); });
    // Has to be the first test after the read. Once the window is gone, the guard would reach for
    // a deleted button through a dead this, so it is dismissed and the method leaves without using
    // a member.
    if (read.windowGone()) {
        enableAgain.dismiss();
        return;
    }
    if (!read)
        return; // stopped: the last ranking stays
    const Db::RowSet &ranked = *read;
    {
        // The inner block ends the life of the progress display before the grid is filled. It is
        // sized by the row count and advanced from the callback of WriteCustomerRanking.
        const auto progress = ShowImportProgress(this, ranked.rowCount());
        WriteCustomerRanking(ranked, [&] { progress->stepHeld(); });
    }
    // The grid gets the rows read back after the writing, not the ones in ranked.
    showRows(ReadRankedCustomers(chosen));
}

void TForm_sta_customerorder::suiButton1Click()
{
    BuildRanking();
}

void TForm_sta_customerorder::SpeedButton1Click()
{
    exportGrid();
}

void TForm_sta_customerorder::measureClicked()
{
    // With Times marked, a click on RadioButton2 gives Amount and goes on; clicking it again finds
    // Amount already marked and stops here.
    if (measure() == m_marked)
        return;
    // Marked before the run: a window closed during it is gone when the click returns.
    markMeasureColumn();
    suiButton1->click();
}

void TForm_sta_customerorder::markMeasureColumn()
{
    using namespace sta_customerorder_detail;
    const CustomerRankMeasure chosen = measure();
    m_marked = chosen;
    // Sets the look of each measure column on every call, which also clears the previous mark.
    for (const CustomerRankMeasure m : Measures)
        DBGrid1->records()->setFieldLook(CustomerRankColumn(m), RecordColumn::Kind::Text,
                                         m == chosen ? MeasureColour : QColor(Qt::white));
}
