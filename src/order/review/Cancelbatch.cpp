/*
 * Asks for a number of days, passes it to CancelWaitingOrders and reports the count that comes
 * back. Each show puts the dialog over the middle of the main window and sets the field to 0
 * again. The confirm handler checks the text, runs the cancellation synchronously with two
 * callbacks that drive the progress bar, and then closes the dialog as accepted. An exception
 * leaves the handler before accept(), so the dialog stays open after a failure.
 */
#include "order/review/Cancelbatch.h"

#include "core/AppGlobals.h"
#include "order/review/OrderCancel.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Main.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TForm_cancelbatch::TForm_cancelbatch(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_cancelbatch"));
    setWindowTitle(QStringLiteral("批量取消交易"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    // The palette is changed on a copy and set back, because palette() gives only a constant
    // reference. The white shows because the panel fills its own background.
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    suiEdit1 = new QLineEdit(panel);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit1->setMaximumWidth(48);
    auto *warning = new QLabel(QStringLiteral("取消后无法恢复，请慎重操作！"), panel);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    suiProgressBar1 = new QProgressBar(panel);
    suiProgressBar1->setObjectName(QStringLiteral("suiProgressBar1"));
    suiProgressBar1->setTextVisible(false);
    suiProgressBar1->setVisible(false);

    auto *daysRow = new QHBoxLayout;
    daysRow->addWidget(new QLabel(QStringLiteral("取消超过："), panel));
    daysRow->addWidget(suiEdit1);
    daysRow->addWidget(new QLabel(QStringLiteral("天未履行的交易。"), panel));
    daysRow->addStretch();
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(daysRow);
    panelLayout->addWidget(line);
    panelLayout->addWidget(warning);
    panelLayout->addWidget(suiProgressBar1);

    suiButton1 = new QPushButton(QStringLiteral("确定"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("取消"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The progress bar takes its room when it shows.
    suiProgressBar1->setVisible(true);
    // A layout leaves hidden widgets out of its size hint, so measuring with the bar hidden would
    // fix a window with no room for it. 260 by 139 is the minimum: a hint of 280 by 120 gives 280
    // by 139.
    setFixedSize(QSize(260, 139).expandedTo(sizeHint()));
    suiProgressBar1->setVisible(false);

    // This handler can throw, and Qt does not support exceptions leaving a slot, so it is
    // connected through Guarded. The cancel handler only calls reject().
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_cancelbatch::suiButton1Click));
    connect(suiButton2, &QPushButton::clicked, this, &TForm_cancelbatch::suiButton2Click);
}

// Half the dialog's size is taken off the main window's centre: a centre of (800, 500) and a size
// of 260 by 139 put the top left corner at (670, 431). Without a main window the position is left
// alone.
void TForm_cancelbatch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QWidget *main = MainWindow())
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
    FormShow();
}

void TForm_cancelbatch::FormShow()
{
    suiEdit1->setText(QStringLiteral("0"));
}

void TForm_cancelbatch::suiButton1Click()
{
    bool isNumber = false;
    // toInt clears the flag for empty text, letters, a fraction such as "1.5" and values beyond
    // the int range. The dialog then stays open for another try.
    const int days = suiEdit1->text().toInt(&isNumber);
    if (!isNumber) {
        dialogs().message(QStringLiteral("无效的天数！"));
        suiEdit1->setFocus();
        return;
    }
    CancelBatchProgress progress;
    progress.begin = [this](int orders) {
        suiProgressBar1->setRange(0, orders);
        suiProgressBar1->setValue(0);
        suiProgressBar1->setVisible(true);
    };
    progress.step = [this] {
        suiProgressBar1->setValue(suiProgressBar1->value() + 1);
        // The cancellation occupies the GUI thread, so the bar repaints only if events are
        // processed here. User input is held back until later, otherwise a second click on the
        // confirm button could start the run again inside itself.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    int cancelled = 0;
    try {
        // The time is read once and handed over with the days. The bar is hidden on both ways out,
        // so a retry after a failure starts from the same look as the first try.
        cancelled = CancelWaitingOrders(days, Clock::now(), progress);
    } catch (...) {
        suiProgressBar1->setVisible(false);
        throw;
    }
    suiProgressBar1->setVisible(false);
    dialogs().message(QString::number(cancelled) + QStringLiteral("条交易被取消！"));
    accept();
}

void TForm_cancelbatch::suiButton2Click()
{
    reject();
}
