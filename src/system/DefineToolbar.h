#pragma once

#include "shell/Toolbar.h"

#include <QDialog>

class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TForm_main;

// "自定义工具栏": the offered and the chosen toolbar buttons of the current operator. Adding,
// removing and moving change the main window's toolbar at once; "确定" stores both lists when
// something changed, "初始化配置" deletes every operator's choice.
class TForm_DefineToolbar : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DefineToolbar(TForm_main &main);

    void FormShow();
    void BitBtn1Click();      // "添加>>"
    void BitBtn2Click();      // "<<删除"
    void BitBtn3Click();      // "上移"
    void BitBtn4Click();      // "下移"
    void BitBtn5Click();      // "确定"
    void SpeedButton1Click(); // "初始化配置"

    // The rows a list shows, top to bottom.
    static QList<ToolbarRow> rowsOf(const QTreeWidget *list);
    bool changed() const { return m_changed; }

    QTreeWidget *ListView1 = nullptr; // offered
    QTreeWidget *ListView2 = nullptr; // chosen
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QToolButton *SpeedButton1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QTreeWidgetItem *addItem(QTreeWidget *list, const QString &caption, int value,
                                    int picture);
    bool isCommandHidden(int key) const;
    // The entry of command `key` in the chosen list; null when it is not chosen.
    QTreeWidgetItem *chosenCommand(int key) const;
    // Swaps the selected chosen entry with its neighbour `step` places away (-1 or 1).
    void moveChosen(int step);

    TForm_main &m_main;
    bool m_changed = false;
    bool m_shown = false;
};

// 自定义 > 工具栏: runs the designer, then shows the toolbar band only when buttons are chosen.
void OpenToolbarDesigner(TForm_main &main);
