#include "ui/Importprocess.h"

#include <QCoreApplication>
#include <QProgressBar>

TForm_Importprocess::TForm_Importprocess(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_Importprocess"));
    setWindowTitle(QStringLiteral("处理中...   请耐心等待"));
    setFixedSize(308, 54);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 16, 273, 16);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    setModal(false);
}

void TForm_Importprocess::step()
{
    stepHeld();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm_Importprocess::stepHeld()
{
    if (ProgressBar1->value() < ProgressBar1->maximum())
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    ProgressBar1->repaint();
}

std::unique_ptr<TForm_Importprocess> ShowImportProgress(QWidget *owner, int items,
                                                        const QString &caption)
{
    auto progress = std::make_unique<TForm_Importprocess>(owner);
    if (!caption.isEmpty())
        progress->setWindowTitle(caption);
    progress->ProgressBar1->setRange(0, items);
    progress->show();
    return progress;
}
