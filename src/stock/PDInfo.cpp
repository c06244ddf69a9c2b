/*
 * A modal question with a fixed date and a free remark, whose answer the caller reads from public
 * fields after the dialog closes. Each show sets the date to today and puts the focus in the
 * remark; Enter there moves on to the confirm button. Confirming copies the inputs into
 * CountRemark and CountDate, cancelling leaves those two untouched.
 */
#include "stock/PDInfo.h"

#include "platform/datetime/Clock.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TForm_PDInfo::TForm_PDInfo(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_PDInfo"));
    setWindowTitle(QStringLiteral("确认盘点"));

    auto *panel = new QFrame(this);
    // A plain child widget does not paint its Window colour by itself, so without this the white
    // set below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *question =
        new QLabel(QStringLiteral("盘点将根据实际盘点数目调整当前库存，确认继续吗？"), panel);
    DateTimePicker1 = new QDateEdit(panel);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    DateTimePicker1->setEnabled(false);
    Edit2 = NewNamedLineEdit(QStringLiteral("Edit2"), panel);
    Edit2->installEventFilter(this);

    auto *fields = new QGridLayout(panel);
    fields->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    fields->addWidget(question, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("日期："), panel), 1, 1);
    fields->addWidget(DateTimePicker1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("备注："), panel), 2, 1);
    fields->addWidget(Edit2, 2, 2);

    suiButton1 = NewNamedButton(QStringLiteral("确认[&O]"), QStringLiteral("suiButton1"), this);
    suiButton2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suiButton2"), this);
    // Enter in the remark only moves on; it never confirms by itself.
    for (QPushButton *button : {suiButton1, suiButton2}) {
        // A QPushButton inside a QDialog starts with autoDefault on, which lets the dialog click
        // it on Enter, so both properties are cleared on both buttons.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(NewRightAlignedRow({suiButton1, suiButton2}));
    // The dialog keeps the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(suiButton1, &QPushButton::clicked, this, &TForm_PDInfo::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TForm_PDInfo::suiButton2Click);
}

void TForm_PDInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each show, not just the first, so a dialog shown again on a later day takes the new
    // date.
    FormShow();
}

void TForm_PDInfo::FormShow()
{
    DateTimePicker1->setDate(Clock::today());
    Edit2->setFocus();
}

void TForm_PDInfo::suiButton1Click()
{
    // The results are stored before accept(), because that call ends the modal run and the caller
    // reads them next.
    CountRemark = Text::trim(Edit2->text());
    CountDate = Clock::dateText(DateTimePicker1->date());
    Confirmed = true;
    accept();
}

void TForm_PDInfo::suiButton2Click()
{
    Confirmed = false;
    reject();
}

bool TForm_PDInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit2 && IsEnterKeyPress(event)) {
        suiButton1->setFocus();
        // The key press stops here and does not reach the line edit or, through it, the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
