#include "intake/api/Apidownload.h"

#include "intake/api/StagedOrderCheck.h"
#include "operations/DownloadLog.h"
#include "platform/datetime/Clock.h"
#include "ui/DialogParts.h"

#include <QGridLayout>
#include <QGroupBox>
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

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GroupBox25);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
}

void TForm_APIDownload::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_APIDownload::FormShow()
{
    DownloadShopName = ShopName;
}

void TForm_APIDownload::WriteDownloadLog(const QString &event, const QString &shop,
                                         const QString &error)
{
    WriteLogRow(event, shop, error);
    cxMemo1->appendPlainText(Clock::dateTimeOrDateText(Clock::now()) + QStringLiteral("      ") +
                             shop + QStringLiteral(":   ") + event);
}

void TForm_APIDownload::CheckStagedOrders()
{
    ::CheckStagedOrders(DownloadShopName);
}
