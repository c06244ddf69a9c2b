#pragma once

#include <QDialog>

class QDateEdit;

// "数据归档": explains archiving and shows the period of the last year but one. It offers no
// operation: the archive tables stand beside the live ones and nothing moves rows into them.
class TForm_DataClear : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DataClear(QWidget *parent = nullptr);

    void FormShow();

    QDateEdit *DateTimePicker1 = nullptr; // the first day
    QDateEdit *DateTimePicker2 = nullptr; // the last day

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
