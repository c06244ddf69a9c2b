/*
 * Puts an entry grid on the screen, with the picker call, headings and buttons that its windows
 * use. The constructor creates the model, passes it to the grid view and makes one hidden tool
 * button for each column that names one. placeCellWidgets() then asks the model which button
 * belongs to the current cell. A click goes to the model's pressButton(), which hands it to the
 * window's hook.
 */
#include "stock/EntryGrid.h"

#include "catalogue/SelGoods.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

EntryPick RunGoodsPicker(QWidget *owner)
{
    TForm_selgoods picker(owner);
    picker.exec();
    // Read while the picker still exists. The result of exec() is not used: an empty goods number
    // stands for a cancel, and acceptPick() refuses it.
    return {picker.SelGoodsNO,   picker.SelGoodsName, picker.SelSpec, picker.SelUnit,
            picker.SelPriceCost, picker.SelClassPath, picker.SelKind};
}

QLabel *NewEntryWindowHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

QPushButton *NewEntryWindowButton(const QString &caption, const QString &name, QWidget *parent)
{
    QPushButton *button = NewNamedButton(caption, name, parent);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would click it.
    button->setAutoDefault(false);
    return button;
}

EntryGrid::EntryGrid(const EntryGridShape &shape, QWidget *parent)
    : StringGridView(new EntryGridModel(shape), parent)
    , m_lines(static_cast<EntryGridModel *>(gridCells()))
{
    // The model is created before the base class is constructed, so it can only be given its owner
    // here.
    m_lines->setParent(this);
    setObjectName(QStringLiteral("StringGrid1"));
    for (int column = 1; column < shape.columns.size(); ++column) {
        const QString name = shape.columns[column].buttonName;
        if (name.isEmpty())
            continue;
        auto *button = new QToolButton(viewport());
        button->setObjectName(name);
        button->setText(QStringLiteral("..."));
        button->resize(18, m_lines->rowHeight() - 2);
        button->hide();
        // `column` is captured by value, as the loop variable is gone when a click comes.
        connect(button, &QToolButton::clicked, this,
                [this, column] { RunGuarded([&] { m_lines->pressButton(column); }); });
        m_buttons.insert(column, button);
    }
    placeOverlays();
}

void EntryGrid::placeCellWidgets(const QRect &currentCell)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        placeCellButton(it.value(), currentCell, m_lines->buttonShown(it.key()));
}
