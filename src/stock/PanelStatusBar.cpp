/*
 * Builds a status bar of fixed-width labels and finds them again by object name, so the two
 * functions must agree on the "Panel%1" pattern.
 */
#include "stock/PanelStatusBar.h"

#include <QLabel>
#include <QStatusBar>

QStatusBar *NewPanelStatusBar(QWidget *parent, const QList<int> &widths)
{
    auto *bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int panel = 0; panel < widths.size(); ++panel) {
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("Panel%1").arg(panel));
        label->setFixedWidth(widths.at(panel));
        bar->addWidget(label);
    }
    return bar;
}

void SetPanelText(QStatusBar *bar, int panel, const QString &text)
{
    // A panel number without a label is ignored.
    if (auto *label = bar->findChild<QLabel *>(QStringLiteral("Panel%1").arg(panel)))
        label->setText(text);
}
