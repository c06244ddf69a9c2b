#include "intake/capture/Showcode.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TForm_ShowCode::TForm_ShowCode(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_ShowCode"));
    setWindowTitle(QStringLiteral("提示："));
    resize(474, 340);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}
