/*
 * Asks for a yes or no about a value shown in a read-only field. The caller fills StaticText1 and
 * Edit1, shows the dialog and reads the answer from ConfirmResult, which the two answer buttons
 * set before they close it. Copying leaves the dialog open and the answer untouched.
 */
#include "ui/StopOrGo.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TForm_StopOrGo::TForm_StopOrGo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_StopOrGo"));
    setWindowTitle(QStringLiteral("请确认"));
    setFixedSize(400, 163);

    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("复制"));
    Button1 = new QPushButton(QStringLiteral("确认[&O]"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("取消[&C]"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setDefault(true);

    auto *layout = new QGridLayout(this);
    // Three columns: the message spans all of them, the value takes two beside its copy button,
    // and the answers stand under the last two.
    layout->addWidget(StaticText1, 0, 0, 1, 3);
    layout->addWidget(Edit1, 1, 0, 1, 2);
    layout->addWidget(SpeedButton1, 1, 2);
    layout->addWidget(Button1, 2, 1);
    layout->addWidget(Button2, 2, 2);

    connect(Button1, &QPushButton::clicked, this, &TForm_StopOrGo::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm_StopOrGo::Button2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_StopOrGo::SpeedButton1Click);
}

void TForm_StopOrGo::Button1Click()
{
    // Set before accept(), so code reacting to the dialog's signals already finds the answer.
    ConfirmResult = 1;
    accept();
}

void TForm_StopOrGo::Button2Click()
{
    ConfirmResult = 0;
    reject();
}

void TForm_StopOrGo::SpeedButton1Click()
{
    // The selection only shows the user what was copied; the clipboard gets the field's whole
    // text.
    Edit1->selectAll();
    QApplication::clipboard()->setText(Edit1->text());
}

void TForm_StopOrGo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show returns the focus here, even if it was last left in Edit1.
    Button1->setFocus();
}
