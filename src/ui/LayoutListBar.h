#pragma once

#include <QWidget>

class LayoutList;
class QHBoxLayout;
class QLabel;
class QStatusBar;
class QToolButton;

// The bottom bar of a LayoutList window: the status bar with its two panels ("总记录：…条"
// after each count, "当前第：…条" for the row whose selection changed; both again when the
// window's own commands changed the count), the page label
// "总…页，当前第…页" and the links 首页, 上一页, 下一页, 尾页 and 全部, which drive the list.
// Each window names the controls as its own form does.
class LayoutListBar : public QWidget
{
    Q_OBJECT

public:
    struct Names
    {
        const char *first = "SpeedButton15";
        const char *previous = "SpeedButton16";
        const char *next = "SpeedButton20";
        const char *last = "SpeedButton21";
        const char *all = "SpeedButton22";
        int panelWidth = 100;
    };

    LayoutListBar(LayoutList *list, const Names &names, QWidget *parent = nullptr);

    void firstClick();
    void previousClick();
    void nextClick();
    void lastClick();
    // 全部: the link is disabled while the rows load.
    void allClick();

    QString panelText(int index) const;
    // Room after the links for the window's own controls (a legend).
    QHBoxLayout *extras() const { return m_extras; }

    QStatusBar *StatusBar1 = nullptr;
    QLabel *Label5 = nullptr; // page label
    QToolButton *FirstLink = nullptr;
    QToolButton *PreviousLink = nullptr;
    QToolButton *NextLink = nullptr;
    QToolButton *LastLink = nullptr;
    QToolButton *AllLink = nullptr;

private:
    void showButtonStates();

    LayoutList *m_list = nullptr;
    QLabel *m_panels[2] = {nullptr, nullptr};
    QHBoxLayout *m_extras = nullptr;
};
