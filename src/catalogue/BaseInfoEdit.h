#pragma once

#include "ui/CatalogueEditState.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "编辑": adds values to the code list of ListTable/ListField, one per save.
class TForm_baseInfoEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_baseInfoEdit(QWidget *owner = nullptr);

    QString ListField;
    QString ListTable;

    void FormShow();
    void BitBtn1Click(); // 保存[&S] / 新建[&N]

    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr; // 关闭[&C]

signals:
    // A value was added to the list.
    void valueAdded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    CatalogueEditState m_state;
};
