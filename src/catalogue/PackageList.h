/*
 * Declares the dialog whose fields either mirror the grid's current row or hold a pending entry,
 * with m_state telling which; the first two buttons change meaning with it.
 */
#pragma once

#include "ui/CatalogueEditState.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordGrid;

// "产品包装目录": the package kinds with their cost and weight.
class TForm_packageList : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_packageList(QWidget *owner = nullptr);

    void FormShow();
    void BitBtn1Click(); // 新建[&N] / 保存[&S]
    void BitBtn2Click(); // 修改[&M] / 保存[&S]
    void BitBtn3Click(); // 删除[&D]

    RecordGrid *DBGrid1 = nullptr;
    QLineEdit *DBEdit1 = nullptr; // package
    QLineEdit *DBEdit2 = nullptr; // cost
    QLineEdit *DBEdit3 = nullptr; // weight
    QPlainTextEdit *DBMemo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr; // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void showCurrentRow();
    // True once the entry is stored and the grid reloaded; false leaves the entry open for
    // correction.
    bool save();
    void reload(qint64 recId);

    CatalogueEditState m_state;
    // Set once the first show has loaded the rows.
    bool m_shown = false;
};
