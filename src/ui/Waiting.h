#pragma once

#include <QDialog>

class QLabel;

// The borderless wait box of the whole run (Form_waiting): shown around slow work.
class TForm_waiting : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_waiting(QWidget *parent = nullptr);

    // Shows the box with `text` (empty keeps the current text) and paints it at once.
    void showText(const QString &text = QString());

    QLabel *StaticText1 = nullptr;
};
