#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Shipping-style matching rules: lays out a default style, four remark keyword rows and
// three address rules. The rules are not stored; nothing entered outlives the window.
class TForm_SndRule : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SndRule(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QComboBox *Rule0 = nullptr;
    QList<QLineEdit *> Rule1_Keys; // Rule1_Key1 .. Rule1_Key4
    QList<QComboBox *> Rule1_Snds; // Rule1_Snd1 .. Rule1_Snd4
    QList<QComboBox *> StyleBoxes; // all eight style boxes
    QPushButton *BtnClose = nullptr;

    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QWidget *addressPage(int rule, int firstKey, int styleNumber);
    QComboBox *styleBox(const QString &name, QWidget *parent);
};
