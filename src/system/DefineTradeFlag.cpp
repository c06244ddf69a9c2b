/*
 * Edits the name, background colour and text colour of each trade mark, one line per tag. The
 * controls themselves hold the state: names sit in line edits, and each colour is a property of
 * its swatch button. FormShow passes the current lines to ReadTradeFlags and shows what comes
 * back, PanelClick changes one colour, and BitBtn1Click collects all lines again to save them.
 * Closing with BitBtn4 saves nothing.
 */
#include "system/DefineTradeFlag.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property that carries a swatch's colour; paintSwatch writes it and
// swatchColour reads it.
const char *const ColourProperty = "swatchColour";

} // namespace

TForm_DefineTradeFlag::TForm_DefineTradeFlag(QWidget *parent)
    : QDialog(parent)
{
    SetFixedDialogFrame(this, QStringLiteral("Form_DefineTradeFlag"),
                        QStringLiteral("定义交易标记"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    for (int tag = 1; tag <= TradeFlagCount; ++tag) {
        const int row = tag - 1;
        grid->addWidget(new QLabel(QStringLiteral("标记%1：").arg(tag), panel), row, 0);
        auto *name = new QLineEdit(panel);
        name->setObjectName(QStringLiteral("Edit%1").arg(tag));
        m_names.append(name);
        grid->addWidget(name, row, 1);
        const QStringList captions = {QStringLiteral("背景："), QStringLiteral("文字：")};
        for (int side = 0; side < 2; ++side) {
            // Swatches are numbered from 2, two per line: tag 1 has 2 and 3, tag 2 has 4 and 5,
            // background first. They are appended in this same order, so PanelClick gets the list
            // index by subtracting 2.
            const int number = 2 + 2 * row + side;
            grid->addWidget(new QLabel(captions[side], panel), row, 2 + 2 * side);
            auto *swatch = new QToolButton(panel);
            swatch->setObjectName(QStringLiteral("Panel%1").arg(number));
            swatch->setFixedSize(46, 21);
            swatch->setCursor(Qt::PointingHandCursor);
            // These starting colours matter beyond looks, since FormShow passes them to
            // ReadTradeFlags before anything else is painted.
            paintSwatch(swatch, side == 0 ? QColor(Qt::black) : QColor(Qt::white));
            connect(swatch, &QToolButton::clicked, this,
                    [this, number] { RunGuarded([&] { PanelClick(number); }); });
            m_swatches.append(swatch);
            grid->addWidget(swatch, row, 3 + 2 * side);
        }
    }

    BitBtn1 = NewNamedButton(QStringLiteral("保存[&S]"), QStringLiteral("BitBtn1"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);
    BitBtn1->setAutoDefault(false);
    BitBtn4->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineTradeFlag::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineTradeFlag::BitBtn4Click));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn4}));
    setFixedSize(sizeHint().expandedTo(QSize(440, 254)));
}

void TForm_DefineTradeFlag::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_DefineTradeFlag::FormShow()
{
    // A mark without a row is stored with what its line shows before anything is read.
    for (const TradeFlagLine &line : ReadTradeFlags(lines())) {
        // Controls are found by the tag in the line, so the order of the returned lines does not
        // matter.
        nameEdit(line.tag)->setText(line.sFlag);
        paintSwatch(backgroundSwatch(line.tag), line.background);
        paintSwatch(textSwatch(line.tag), line.text);
    }
}

void TForm_DefineTradeFlag::PanelClick(int panel)
{
    // A number without a swatch, such as 1, which gives index -1, yields null and is ignored.
    QToolButton *swatch = m_swatches.value(panel - 2);
    if (!swatch)
        return;
    // The dialog opens with the present colour; if it returns none, the swatch keeps it. A new
    // colour stays in the swatch until the lines are saved.
    if (const std::optional<QColor> chosen = dialogs().chooseColour(swatchColour(swatch)))
        paintSwatch(swatch, *chosen);
}

void TForm_DefineTradeFlag::BitBtn1Click()
{
    SaveTradeFlags(lines());
    accept();
}

void TForm_DefineTradeFlag::BitBtn4Click()
{
    reject();
}

QColor TForm_DefineTradeFlag::swatchColour(const QToolButton *swatch)
{
    return swatch->property(ColourProperty).value<QColor>();
}

void TForm_DefineTradeFlag::paintSwatch(QToolButton *swatch, const QColor &colour)
{
    // The property keeps the colour as a QColor for reading back, while the style sheet only
    // displays it. Setting one without the other would make the saved colour differ from the
    // visible one.
    swatch->setProperty(ColourProperty, colour);
    swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }")
                              .arg(colour.name()));
}

QList<TradeFlagLine> TForm_DefineTradeFlag::lines() const
{
    QList<TradeFlagLine> all;
    // Builds one line for each tag from the controls, unchanged ones included, so both reading and
    // saving receive the full set in tag order.
    for (int tag = 1; tag <= TradeFlagCount; ++tag)
        all.append({tag, nameEdit(tag)->text(), swatchColour(backgroundSwatch(tag)),
                    swatchColour(textSwatch(tag))});
    return all;
}
