/*
 * Draws every tab itself in two flat fills and keeps one small button on the selected tab.
 * Selection changes, relayouts, insertions and removals all end in placeCloseButton, which moves
 * or hides that button. DrawTab and tabSizeHint cut the caption at the same length, so a tab is
 * measured for the text it shows.
 */
#include "shell/MainTabStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace maintabstrip_detail {

// Must stay equal to the window title set in TForm_Navigate: placeCloseButton knows that page by
// its caption alone.
const QString NavigationCaption = QStringLiteral("功能导航");
const QColor SelectedFill(209, 221, 237);
const QColor OtherFill(244, 245, 240);
constexpr int StripHeight = 22;
constexpr int MaxTextLength = 49;

} // namespace maintabstrip_detail

TMainTabStrip::TMainTabStrip(QWidget *parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("PageControl1"));
    setFixedHeight(maintabstrip_detail::StripHeight);
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);

    SpdClose = new QToolButton(this);
    SpdClose->setObjectName(QStringLiteral("SpdClose"));
    SpdClose->setText(QStringLiteral("X"));
    SpdClose->setToolTip(QStringLiteral("关闭当前窗体"));
    SpdClose->setAutoRaise(true);
    SpdClose->setFixedSize(16, 16);
    SpdClose->setStyleSheet(
        QStringLiteral("QToolButton { color: gray; font-weight: bold; border: none; }"
                       "QToolButton:hover { color: black; }"));
    SpdClose->hide();
    // Selecting another tab need not change the layout, so tabLayoutChange alone would leave the
    // button on the old tab.
    connect(this, &QTabBar::currentChanged, this, [this] { placeCloseButton(); });
}

void TMainTabStrip::placeCloseButton()
{
    // The setters in the constructor can cause a relayout before the button exists.
    if (!SpdClose)
        return;
    const int index = currentIndex();
    if (index < 0 || tabText(index) == maintabstrip_detail::NavigationCaption) {
        SpdClose->hide();
        return;
    }
    const QRect rect = tabRect(index);
    // The button is 16 wide, so 19 leaves 3 pixels at its right: a tab at x 100, width 80, puts it
    // at 161 to 177.
    SpdClose->move(rect.x() + rect.width() - 19, rect.y() + 2);
    SpdClose->show();
    SpdClose->raise();
}

void TMainTabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < count(); ++i)
        DrawTab(painter, i);
}

void TMainTabStrip::DrawTab(QPainter &painter, int index)
{
    const QRect rect = tabRect(index);
    const bool selected = index == currentIndex();
    painter.fillRect(rect,
                     selected ? maintabstrip_detail::SelectedFill : maintabstrip_detail::OtherFill);
    // The selected caption sits one pixel further right and lower than the others.
    const QPoint offset = selected ? QPoint(5, 4) : QPoint(4, 3);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect.adjusted(offset.x(), offset.y(), 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     tabText(index).left(maintabstrip_detail::MaxTextLength));
}

void TMainTabStrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QTabBar::mouseDoubleClickEvent(event);
}

QSize TMainTabStrip::tabSizeHint(int index) const
{
    const QString text = tabText(index).left(maintabstrip_detail::MaxTextLength);
    // A caption 60 pixels wide gives a tab of 76.
    return {fontMetrics().horizontalAdvance(text) + 16, maintabstrip_detail::StripHeight};
}

QSize TMainTabStrip::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void TMainTabStrip::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    placeCloseButton();
}

void TMainTabStrip::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    placeCloseButton();
}

void TMainTabStrip::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    placeCloseButton();
}
