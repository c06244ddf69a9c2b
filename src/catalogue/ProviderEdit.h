#pragma once

#include "ui/CatalogueEditState.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TForm_provide;

// "供应商信息编辑": enters a new supplier or changes the current one of the list window. After
// a save the button reads "新建[&N]" and starts the next new supplier; closing while it reads
// "保存[&S]" drops the pending row.
class TForm_ProviderEdit : public QDialog
{
    Q_OBJECT

public:
    // `adding`: a new row; otherwise the list's current row.
    TForm_ProviderEdit(TForm_provide *list, bool adding);

    void FormShow();
    void BitBtn1Click(); // 保存[&S] / 新建[&N]

    QLineEdit *DBEdit1 = nullptr; // Name
    QLineEdit *DBEdit2 = nullptr; // LinkMan
    QLineEdit *DBEdit3 = nullptr; // Adr
    QLineEdit *DBEdit4 = nullptr; // Zip
    QLineEdit *DBEdit5 = nullptr; // Phone
    QLineEdit *DBEdit6 = nullptr; // Fax
    QLineEdit *DBEdit7 = nullptr; // Email
    QLineEdit *DBEdit8 = nullptr; // QQ
    QLineEdit *DBEdit9 = nullptr; // Range
    QPlainTextEdit *DBMemo1 = nullptr;
    QWidget *DBNavigator1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr; // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLineEdit *> edits() const;
    void showCurrentRow();
    void startNewRow();
    void navigate(int how);

    TForm_provide *m_list;
    bool m_adding;
    qint64 m_recId = 0;
    bool m_shown = false;
    CatalogueEditState m_state;
};
