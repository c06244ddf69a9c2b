/*
 * Builds a fixed-size, borderless label box and brings it up to date in one blocking call, for
 * work that then holds the thread.
 */
#include "ui/Waiting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TForm_waiting::TForm_waiting(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_waiting"));
    setFixedSize(262, 79);
    StaticText1 = new QLabel(QStringLiteral("处理中，请等待..."), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StaticText1);
}

void TForm_waiting::showText(const QString &text)
{
    if (!text.isEmpty())
        StaticText1->setText(text);
    show();
    raise();
    repaint();
    // Lets pending window events through so the box really appears, while clicks and keys wait in
    // the queue until later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
