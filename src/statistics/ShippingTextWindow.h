#pragma once

#include "core/LedgerPeriod.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class LineTextView;
class QHBoxLayout;
class QPushButton;
class QToolButton;

// The frame of the two shipping texts: on top the period and 确定 with 复制 at the right edge,
// below the text in an editable box. 确定 writes the window's text for the period into the
// box (stoppable once it takes long); 复制 puts the box's text as it stands, edits included, on
// the clipboard, every line ending with CR LF. Both pickers start at today. A year of a large
// shop's shipments is tens of megabytes of text: the box shows it at once, its columns (GBK
// bytes) under their titles.
class ShippingTextWindow : public QDialog
{
    Q_OBJECT

public:
    // The period as the two pickers hold it.
    LedgerPeriod period() const;
    // The box's text, lines ending with CR LF.
    QString memoText() const;

    virtual void FormShow();
    virtual void BitBtn2Click() = 0; // 确定
    void SpeedButton1Click();        // 复制

    QDateEdit *DateTimePicker1 = nullptr; // from
    QDateEdit *DateTimePicker2 = nullptr; // to
    QPushButton *BitBtn2 = nullptr;       // 确定
    QToolButton *SpeedButton1 = nullptr;  // 复制
    LineTextView *Memo1 = nullptr;

protected:
    ShippingTextWindow(const QString &caption, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    // The row on top; a window puts its own controls before the period.
    QHBoxLayout *filterRow() const { return m_row; }
    // Replaces the box's text.
    void setMemoText(const QString &text);
    // Replaces the box's text with what `makeText` gives, made in a thread of its own (ui/
    // StoppableRead.h: Db calls and captured values only); a stopped run leaves the box as it is.
    void showTextOf(const std::function<QString()> &makeText);

private:
    QHBoxLayout *m_row = nullptr;
    bool m_shown = false;
};
