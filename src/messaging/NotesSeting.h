#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

// "提醒设置": gives one note a reminder date and time, written at once. The notepad sets
// NoteRecID before exec(); the dialog is accepted when it wrote the reminder.
class TForm_NotesSeting : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_NotesSeting(QWidget *owner = nullptr);

    qint64 NoteRecID = 0;

    void FormShow();
    void suiButton1Click(); // 确定

    QLabel *tix = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QTimeEdit *DateTimePicker2 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
};
