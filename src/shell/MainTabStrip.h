#pragma once

#include <QTabBar>

class QToolButton;

// The tab strip over the child windows: one tab per open child window, painted in the shell's
// own two colours, with the small close button on the selected tab (never on the navigation
// page's tab). A double-click anywhere on it closes the window in front.
class TMainTabStrip : public QTabBar
{
    Q_OBJECT

public:
    explicit TMainTabStrip(QWidget *parent = nullptr);

    // Positions the close button on the selected tab, or hides it.
    void placeCloseButton();

    QToolButton *SpdClose = nullptr;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void tabLayoutChange() override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    void DrawTab(QPainter &painter, int index);
};
