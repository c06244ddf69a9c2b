#pragma once

#include <QDialog>

class QPlainTextEdit;

// Text viewer: shows MemoText; edits are thrown away with the window.
class TForm_ShowMemo : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ShowMemo(QWidget *parent = nullptr);

    QString MemoText;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
