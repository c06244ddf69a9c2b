#pragma once

#include <QDialog>

class QPlainTextEdit;

// "提示：": shows the texts the collector's current page wait looks for, one a line.
class TForm_ShowCode : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ShowCode(QWidget *owner = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
};
