/*
 * Builds the download window in code and ties its controls to the signals of the run it owns. The
 * controls have to exist before the connections are made, because these take the control pointers.
 * Showing the window starts a one-shot timer, its timeout starts the run, and the run's signals
 * then fill the log, the bars and the submission line. A close request goes through reject(),
 * which closes at once when nothing runs and otherwise leaves a flag for Timer1Timer() to act on.
 */
#include "intake/api/Apidownload.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TForm_APIDownload::TForm_APIDownload(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint)
{
    FormCreate();
    showRun();
}

void TForm_APIDownload::FormCreate()
{
    setObjectName(QStringLiteral("Form_APIDownload"));
    setWindowTitle(QStringLiteral("API订单采集"));
    resize(1192, 514);

    cxMemo1 = new QPlainTextEdit(this);
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxMemo1->setReadOnly(true);
    cxMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GroupBox1 = NewGroupAround(QStringLiteral("抓单日志"), cxMemo1, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

    GroupBox25 = new QGroupBox(this);
    GroupBox25->setObjectName(QStringLiteral("GroupBox25"));
    auto *bars = new QGridLayout(GroupBox25);
    // The label and bar pointers come in by reference, so each call fills two members of the
    // window. Object names count from one while grid rows count from zero: row 0 makes Label1 and
    // cxProgressBar1.
    auto addBar = [this, bars](int row, const QString &caption, QLabel *&label,
                               QProgressBar *&bar) {
        label = new QLabel(caption, GroupBox25);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        bar = new QProgressBar(GroupBox25);
        bar->setObjectName(QStringLiteral("cxProgressBar%1").arg(row + 1));
        bar->setRange(0, 100);
        bar->setValue(0);
        label->setBuddy(bar);
        bars->addWidget(label, row, 0);
        bars->addWidget(bar, row, 1);
    };
    addBar(0, QStringLiteral("总进度："), Label1, cxProgressBar1);
    addBar(1, QStringLiteral("获取当前返回数据："), Label2, cxProgressBar2);
    addBar(2, QStringLiteral("同步数据库："), Label3, cxProgressBar3);
    bars->setColumnStretch(1, 1);
    GroupBox25->hide();

    cxLabel43 = new QLabel(this);
    cxLabel43->setObjectName(QStringLiteral("cxLabel43"));
    cxLabel43->hide();
    cxProgressBar5 = new QProgressBar(this);
    cxProgressBar5->setObjectName(QStringLiteral("cxProgressBar5"));
    cxProgressBar5->setRange(0, 100);
    cxProgressBar5->setValue(0);
    cxProgressBar5->hide();
    auto *submission = new QHBoxLayout;
    submission->addWidget(cxLabel43);
    submission->addWidget(cxProgressBar5, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GroupBox25);
    layout->addLayout(submission);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm_APIDownload::Timer1Timer);
}

void TForm_APIDownload::showMessagesOf(ApiDownloadRun *run, QObject *context)
{
    connect(run, &ApiDownloadRun::told, context,
            [](const QString &text) { dialogs().message(text); });
    connect(run, &ApiDownloadRun::failed, context,
            [](const QString &message) { dialogs().error(message); });
}

void TForm_APIDownload::showRun()
{
    showMessagesOf(&m_run, this);
    connect(&m_run, &ApiDownloadRun::logLine, cxMemo1, &QPlainTextEdit::appendPlainText);
    // The run numbers its bars from one, so bar 2 lands on index 1, cxProgressBar2. The index is
    // used as it comes; only 1 to 3 are valid.
    connect(&m_run, &ApiDownloadRun::barMoved, this, [this](int bar, int value) {
        QProgressBar *bars[] = {cxProgressBar1, cxProgressBar2, cxProgressBar3};
        bars[bar - 1]->setValue(value);
    });
    connect(&m_run, &ApiDownloadRun::progressShown, GroupBox25, &QWidget::setVisible);
    connect(&m_run, &ApiDownloadRun::submissionMoved, this,
            [this](const QString &text, int percent) {
                cxProgressBar5->show();
                cxProgressBar5->setValue(percent);
                cxLabel43->setText(text);
                cxLabel43->show();
                // Paints the new text at once instead of waiting for the event loop to deliver a
                // paint event.
                cxLabel43->repaint();
            });
    connect(&m_run, &ApiDownloadRun::finished, this, &TForm_APIDownload::runFinished);
}

void TForm_APIDownload::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not start the run again.
    if (!event->spontaneous())
        FormShow();
}

void TForm_APIDownload::FormShow()
{
    // Copied here and not in the constructor, since the opener sets ShopName only after the window
    // has been constructed.
    m_run.DownloadShopName = m_run.ShopName;
    Timer1->start();
}

void TForm_APIDownload::Timer1Timer()
{
    Timer1->stop();
    m_run.start();
    // A close asked for during start() was only noted. It is carried out here through the base
    // class, after the run has returned.
    if (m_closeRequested)
        QDialog::reject();
}

void TForm_APIDownload::reject()
{
    // A close within the 100 ms before the timeout must also cancel the timer, or the run would
    // start behind a closed window.
    Timer1->stop();
    if (m_run.isRunning()) {
        m_closeRequested = true;
        m_run.stop();
        return;
    }
    QDialog::reject();
}
