#pragma once

#include "core/DataHelpers.h"

#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class RecordGrid;

// "供应商目录": the supplier list. OpenMode "编辑" is the maintenance window of the main menu
// (a child window with a tab); "选择" is the picker of the stock-in ledger, run modally through
// runPicker(), whose double-click returns SelProviderName.
class TForm_provide : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_provide(QWidget *parent = nullptr);

    QString OpenMode;
    QString SelProviderName;

    // The picker: hides the editing buttons, runs modally, answers SelProviderName.
    static QString runPicker(QWidget *owner);

    void FormShow();
    void ComboBox1Change();
    void BitBtn7Click(); // 查询, also Enter in the search box
    void BitBtn1Click(); // 新建
    void BitBtn2Click(); // 修改
    void BitBtn3Click(); // 删除
    void BitBtn4Click(); // 导出
    void DBGrid2DblClick();

    // Reloads the list with the last condition, making the row of `recId` current.
    void reloadAt(qint64 recId);
    void updateStatus();

    QComboBox *ComboBox1 = nullptr;
    QComboBox *Edit_Find = nullptr;
    QPushButton *BitBtn7 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    RecordGrid *DBGrid2 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

signals:
    void picked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadList(const BoundSql &condition);
    void storeRemark();

    BoundSql m_condition;
    bool m_shown = false;
    bool m_loading = false;
    qint64 m_remarkRecId = 0;
    bool m_remarkChanged = false;
};
