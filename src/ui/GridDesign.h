#pragma once

#include "ui/GridLayout.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// "列配置": chooses which columns a list shows and in which order. The caller sets TableName
// (whose fields are offered) and GridName (the layout), runs the dialog and reads Saved:
// 1 after "确定" wrote the layout, else 0.
class TForm_GridDesign : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_GridDesign(QWidget *parent = nullptr);

    QString TableName;
    QString GridName;
    int Saved = 0;

    QTreeWidget *ListView1 = nullptr; // "备选列："
    QTreeWidget *ListView2 = nullptr; // "已选列："
    QPushButton *Button1 = nullptr;   // "添加>>"
    QPushButton *Button2 = nullptr;   // "<<删除"
    QPushButton *Button3 = nullptr;   // "上移"
    QPushButton *Button4 = nullptr;   // "下移"
    QPushButton *BitBtn1 = nullptr;   // "确定"
    QPushButton *BitBtn2 = nullptr;   // "取消"
    QLabel *Label3 = nullptr;

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // The chosen columns as the list shows them.
    QList<GridColumn> chosenColumns() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void moveChosen(int step);
};
