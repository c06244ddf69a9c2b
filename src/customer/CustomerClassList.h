#pragma once

#include "ui/CatalogueEditState.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class RecordGrid;
enum class CustomerClassResult;

// "客户分类": the names customers may be classed by. A renamed class takes its customers
// along; a deleted one leaves them their class name.
class TForm_customerclassList : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_customerclassList(QWidget *owner = nullptr);

    void FormShow();
    void suitempBitBtn1Click(); // 新建[&N] / 保存[&S]
    void suitempBitBtn2Click(); // 修改[&M] / 保存[&S]
    void suitempBitBtn3Click(); // 删除[&D]
    void BitBtn4Click();        // 关闭[&C]

    RecordGrid *DBGrid2 = nullptr;
    QLineEdit *suiDBEdit1 = nullptr; // 客户类别
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void reload(const QString &current);
    void showCurrentRow();
    // Shows why the class was not stored (focus back in the box), or ends the entry, shows
    // the list at the stored class and puts the focus on `button`.
    void finishSave(CustomerClassResult result, const QString &stored, const QString &emptyMessage,
                    const QString &duplicateMessage, QPushButton *button);

    CatalogueEditState m_state;
    QString m_oldName;
    bool m_shown = false;
};
