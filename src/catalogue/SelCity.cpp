/*
 * Lets the user pick an area or a whole province by double-click. Moving through the provinces on
 * the left reloads the areas on the right, and a pick copies its values into the Sel members
 * before accept() closes the dialog.
 */
#include "catalogue/SelCity.h"

#include "catalogue/CatalogueLists.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>

TForm_selCity::TForm_selCity(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("选择地区/城市"));
    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("省"), QStringLiteral("Provice"), 120}});
    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{QStringLiteral("地区"), QStringLiteral("Area"), 120},
                         {QStringLiteral("邮编"), QStringLiteral("Zip"), 80}});
    for (RecordGrid *grid : {DBGrid1, DBGrid2})
        grid->setToolTip(QStringLiteral("双击选择"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(DBGrid2, 1);
    resize(415, 451);

    connect(DBGrid1, &RecordGrid::rowMoved, this, Guarded(this, &TForm_selCity::ProvinceMoved));
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_selCity::DBGrid1DblClick));
    connect(DBGrid2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_selCity::DBGrid2DblClick));
}

void TForm_selCity::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_selCity::FormShow()
{
    DBGrid1->setRows(LoadProvinces());
    // Called directly so that the areas match the first province shown without relying on a row
    // move.
    ProvinceMoved();
}

void TForm_selCity::ProvinceMoved()
{
    if (DBGrid1->isEmpty()) {
        // Without a province, areas left from an earlier one must not stay open to picking.
        DBGrid2->setRows({});
        return;
    }
    DBGrid2->setRows(LoadAreas(DBGrid1->currentValue(QStringLiteral("Provice")).toString()));
}

void TForm_selCity::DBGrid1DblClick()
{
    if (DBGrid2->isEmpty())
        return;
    // The province is read from the first area row, so a province without areas cannot be picked
    // and the dialog stays open. SelArea and SelZip are left empty.
    SelProvince = DBGrid2->records()->value(0, QStringLiteral("Provice")).toString();
    accept();
}

void TForm_selCity::DBGrid2DblClick()
{
    if (DBGrid2->isEmpty())
        return;
    SelArea = DBGrid2->currentValue(QStringLiteral("Area")).toString();
    SelZip = DBGrid2->currentValue(QStringLiteral("Zip")).toString();
    SelProvince = DBGrid2->currentValue(QStringLiteral("Provice")).toString();
    accept();
}
