/*
 * Shows the shipping companies in a grid and returns the one that is double-clicked. The rows are
 * loaded on the first show only; a double-click copies the row's "Style" value to SelSndStyle and
 * accepts the dialog, so the caller reads it afterwards.
 */
#include "catalogue/SelSndStyle.h"

#include "catalogue/CatalogueLists.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QVBoxLayout>

TForm_selSndStyle::TForm_selSndStyle(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("选择货运公司"));
    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("发货方式"), QStringLiteral("Style"), 120},
                         {QStringLiteral("联系人"), QStringLiteral("LinkMan"), 100},
                         {QStringLiteral("联系方式"), QStringLiteral("LinkStyle"), 160}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    resize(474, 371);
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_selSndStyle::DBGrid1DblClick));
}

void TForm_selSndStyle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_selSndStyle::FormShow()
{
    DBGrid1->setRows(LoadSndStyles());
}

void TForm_selSndStyle::DBGrid1DblClick()
{
    // With no rows there is no current value to take: the dialog stays open and SelSndStyle stays
    // empty.
    if (DBGrid1->isEmpty())
        return;
    SelSndStyle = DBGrid1->currentValue(QStringLiteral("Style")).toString();
    accept();
}
