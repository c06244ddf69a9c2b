#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Confirmation box that shows a value the user can copy. ConfirmResult is 1 only after
// "确认[&O]"; any other way of closing leaves it 0.
class TForm_StopOrGo : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_StopOrGo(QWidget *parent = nullptr);

    int ConfirmResult = 0;

    QLabel *StaticText1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
};
