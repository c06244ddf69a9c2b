/*
 * A dialog filled by one text box, which takes its text from MemoText at each show event, so
 * MemoText must be set before the window is shown.
 */
#include "ui/ShowMemo.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TForm_ShowMemo::TForm_ShowMemo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ShowMemo"));
    setWindowTitle(QStringLiteral("显示"));
    resize(467, 256);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // This is a copy; the new base colour counts only after setPalette().
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    Memo1->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

void TForm_ShowMemo::showEvent(QShowEvent *event)
{
    Memo1->setPlainText(MemoText);
    QDialog::showEvent(event);
}
