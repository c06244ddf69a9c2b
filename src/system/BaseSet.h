#pragma once

#include "system/BaseSettingsEdit.h"

#include <QDialog>
#include <QHash>

class DropDownComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

// "系统设置": edits the settings row of zt_baseInfo on three tabs. The controls hold the
// pending row; "确定[&O]" saves it with the seller row, "取消[&C]" drops it. The folder button
// stores the backup folder alone at once.
class TForm_baseSet : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_baseSet(QWidget *parent = nullptr);

    void FormShow();
    void suitempBitBtn1Click();
    void suitempBitBtn2Click();
    void SpeedButton1Click();
    void DBComboBox4DropDown();
    void DBComboBox5DropDown();
    void DBComboBox6DropDown();

    // The controls of a column, by the column's name (check boxes and edits).
    QCheckBox *checkOf(const QString &column) const;
    QLineEdit *editOf(const QString &column) const;

    QTabWidget *PageControl1 = nullptr;
    QComboBox *SndBillOrder = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // points from the trade amount
    QRadioButton *RadioButton2 = nullptr; // points per goods item
    DropDownComboBox *DBComboBox4 = nullptr;
    DropDownComboBox *DBComboBox5 = nullptr;
    DropDownComboBox *DBComboBox6 = nullptr;
    QLabel *LabelHelp = nullptr;
    QPushButton *suitempBitBtn1 = nullptr; // "确定[&O]"
    QPushButton *suitempBitBtn2 = nullptr; // "取消[&C]"

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBasicTab();
    QWidget *buildAdvancedTab();
    QWidget *buildDownloadTab();
    QCheckBox *newCheck(const QString &column, const QString &caption, QWidget *parent);
    QLineEdit *newEdit(const QString &column, QWidget *parent);
    void fillStyles(DropDownComboBox *box);
    void showRecord(const BaseInfoRecord &record);
    BaseSetValues gather() const;

    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QLineEdit *> m_edits;
    DropDownComboBox *m_styleBoxes[3] = {};
    BaseInfoRecord m_stored;
    UserInfoRecord m_seller;
    bool m_shown = false;
};
