#include "intake/capture/Getorder.h"

#include "core/AppGlobals.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/FlagProgressView.h"
#include "intake/capture/PageText.h"
#include "intake/capture/Showcode.h"
#include "operations/DownloadLog.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace getorder_detail {

constexpr int MaxPolls = 500;
constexpr int MaxReloads = 10; // reloads after the first: 11 in all

const QStringList &errorPageTexts()
{
    static const QStringList texts = {
        QStringLiteral("无法显示网页"), QStringLiteral("数据查询错误"),
        QStringLiteral("没有可以显示的页面"), QStringLiteral("找不到网页"),
        QStringLiteral("请求错误"), QStringLiteral("无法找到该网页")};
    return texts;
}

bool holds(const QString &text, const QString &marker)
{
    return !marker.isEmpty() && text.contains(marker);
}

QFrame *newPanel(const char *name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

QLabel *newLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Lays the controls of a top bar out side by side.
void layOutBar(QFrame *panel, const QList<QWidget *> &controls)
{
    auto *layout = new QHBoxLayout(panel);
    for (QWidget *control : controls)
        layout->addWidget(control);
}

QProgressBar *newBar(const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setValue(0);
    return bar;
}

} // namespace getorder_detail

TForm_GetOrder::TForm_GetOrder(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_GetOrder"));
    setWindowTitle(QStringLiteral("采集订单"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    WaitMarkers = QStringList(5, QString());
    buildUi();
    connectBrowsers();
}

TForm_GetOrder::~TForm_GetOrder() = default;

void TForm_GetOrder::buildUi()
{
    using namespace getorder_detail;
    resize(742, 481);

    Panel5 = newPanel("Panel5", this);
    Panel5->setStyleSheet(QStringLiteral("QFrame#Panel5 { background-color: #c0dcc0; }"));
    Label4 = newLabel(QString(), "Label4", Panel5);
    SpeedButton2 = NewFlatButton(QStringLiteral("导入"), QStringLiteral("SpeedButton2"), Panel5);
    SpeedButton4 = NewFlatButton(QStringLiteral("诊断"), QStringLiteral("SpeedButton4"), Panel5);
    Label2 = newLabel(QStringLiteral("选择导出条件后，点击生成报表，下载最新的两个文件到默认目录，"
                                     "然后点导入。"),
                      "Label2", Panel5);
    Label2->setStyleSheet(QStringLiteral("color: maroon;"));
    ProgressBar3 = newBar("ProgressBar3", Panel5);
    layOutBar(Panel5, {Label4, SpeedButton2, SpeedButton4, Label2, ProgressBar3});
    SpeedButton2->hide();
    SpeedButton4->hide();
    Label2->hide();

    Panel4 = newPanel("Panel4", this);
    Label1 = newLabel(QStringLiteral("就绪..."), "Label1", Panel4);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    SpeedButton1 = NewFlatButton(QStringLiteral("诊断"), QStringLiteral("SpeedButton1"), Panel4);
    SpeedButton5 = NewFlatButton(QStringLiteral("导入"), QStringLiteral("SpeedButton5"), Panel4);
    Label3 = newLabel(
        QStringLiteral("在拍拍网选择导出条件，将生成的报表保存到默认目录，然后点导入。"), "Label3",
        Panel4);
    Label3->setStyleSheet(QStringLiteral("color: maroon;"));
    ProgressBar2 = newBar("ProgressBar2", Panel4);
    layOutBar(Panel4, {Label1, SpeedButton1, SpeedButton5, Label3, ProgressBar2});
    SpeedButton5->hide();
    Label3->hide();
    // Both bars stay collapsed until a report export opens Panel5.
    Panel4->setFixedHeight(0);
    Panel5->setFixedHeight(0);

    auto *browsers = new QWidget(this);
    auto *browserLayout = new QGridLayout(browsers);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    CppWebBrowser1 = createEmbeddedBrowser(browsers);
    CppWebBrowser2 = createEmbeddedBrowser(browsers);
    const QString problem = browserProblem();
    if (!problem.isEmpty()) {
        BrowserFailure = newLabel(problem, "BrowserFailure", browsers);
        BrowserFailure->setWordWrap(true);
        BrowserFailure->setAlignment(Qt::AlignCenter);
        browserLayout->addWidget(BrowserFailure, 0, 0);
    }
    if (CppWebBrowser1 && CppWebBrowser1->widget())
        browserLayout->addWidget(CppWebBrowser1->widget(), 0, 0);
    if (CppWebBrowser2 && CppWebBrowser2->widget()) {
        browserLayout->addWidget(CppWebBrowser2->widget(), 0, 0);
        CppWebBrowser2->widget()->hide();
    }

    auto *panel2 = newPanel("Panel2", this);
    panel2->setFixedHeight(18);
    StatusBar2 = new QStatusBar(panel2);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->setSizeGripEnabled(false);
    Panel7 = newLabel(QString(), "Panel7", panel2);
    Panel7->setMinimumWidth(40);
    ProgressBar1 = newBar("ProgressBar1", panel2);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumWidth(150);
    auto *panel2Layout = new QHBoxLayout(panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->addWidget(StatusBar2, 1);
    panel2Layout->addWidget(Panel7);
    panel2Layout->addWidget(ProgressBar1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm_GetOrder::Timer1Timer));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_GetOrder::SpeedButton1Click));
    connect(SpeedButton4, &QToolButton::clicked, this,
            Guarded(this, &TForm_GetOrder::SpeedButton1Click));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel5);
    layout->addWidget(Panel4);
    layout->addWidget(browsers, 1);
    layout->addWidget(panel2);
}

QString TForm_GetOrder::browserProblem() const
{
    if (!CppWebBrowser1 || !CppWebBrowser2)
        return QStringLiteral("这个程序没有网页组件，无法采集订单。");
    if (!CppWebBrowser1->failure().isEmpty())
        return QStringLiteral("网页组件无法启动：") + CppWebBrowser1->failure();
    if (!CppWebBrowser2->failure().isEmpty())
        return QStringLiteral("网页组件无法启动：") + CppWebBrowser2->failure();
    return QString();
}

void TForm_GetOrder::connectBrowsers()
{
    if (!browserProblem().isEmpty())
        return;
    EmbeddedBrowser *first = CppWebBrowser1.get();
    connect(first, &EmbeddedBrowser::documentComplete, this,
            [this] { RunGuarded([this] { CppWebBrowser1DocumentComplete(); }); });
    connect(first, &EmbeddedBrowser::statusTextChanged, this,
            [this](const QString &text) { StatusBar2->showMessage(text); });
    connect(first, &EmbeddedBrowser::progressChanged, this, [this](int percent) {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(percent);
    });
    connect(first, &EmbeddedBrowser::newWindowOpened, this, [this] { showSecondBrowser(true); });
    connect(first, &EmbeddedBrowser::failed, this,
            [this](const QString &reason) { WriteDownloadLog(reason); });
    first->hostNewWindowsIn(CppWebBrowser2.get());
}

void TForm_GetOrder::showSecondBrowser(bool shown)
{
    if (CppWebBrowser2 && CppWebBrowser2->widget())
        CppWebBrowser2->widget()->setVisible(shown);
}

void TForm_GetOrder::setPollInterval(int milliseconds)
{
    Timer1->setInterval(milliseconds);
}

void TForm_GetOrder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { FormShow(); }); });
}

void TForm_GetOrder::FormShow()
{
    const bool running = TaskStep == LoginAwaited || TaskStep == LoggedIn ||
                         TaskStep == OrderList || TaskStep == DetailPage;
    if (running || m_task.FilterRunning)
        return;
    if (CppWebBrowser1)
        CppWebBrowser1->navigate(QUrl(QStringLiteral("about:blank")));
    TaskStartTime = Clock::now();
    StartTask();
}

void TForm_GetOrder::WriteDownloadLog(const QString &event)
{
    WriteLogRow(event, m_task.TaskShopName);
}

void TForm_GetOrder::AwaitPage(const QString &marker1, const QString &marker2,
                               const QString &marker3, const QString &excluded1,
                               const QString &excluded2, int minimumLength)
{
    PollCount = 0;
    RefreshCount = 0;
    MinPageLength = minimumLength;
    WaitMarkers = {marker1, marker2, marker3, excluded1, excluded2};
    Timer1->start();
    WaitArmed = true;
}

void TForm_GetOrder::GetPageText(EmbeddedBrowser *browser,
                                 std::function<void(const QString &)> done)
{
    if (!browser || !browser->failure().isEmpty()) {
        done(QString());
        return;
    }
    browser->requestBodyHtml(
        [done = std::move(done)](const QString &html) { done(PageTextOfBody(html)); });
}

void TForm_GetOrder::NavigateTo(const QString &url)
{
    LastUrl = url;
    if (CppWebBrowser1)
        CppWebBrowser1->navigate(QUrl(url));
}

void TForm_GetOrder::ClickLinkByText(const QString &text)
{
    if (CppWebBrowser1)
        CppWebBrowser1->clickLinkByText(text);
}

bool TForm_GetOrder::RunPageScript(const QString &script)
{
    return CppWebBrowser1 && CppWebBrowser1->runPageScript(script);
}

void TForm_GetOrder::Timer1Timer()
{
    Panel7->setText(QString::number(PollCount));
    if (PollCount > getorder_detail::MaxPolls) {
        timeOut();
        showOverduePage();
        return;
    }
    if (!WaitArmed || m_pollPending)
        return;
    ++PollCount;
    m_pollPending = true;
    QPointer<TForm_GetOrder> self(this);
    GetPageText(CppWebBrowser1.get(), [self](const QString &text) {
        if (!self)
            return;
        self->m_pollPending = false;
        self->PageText = text;
        RunGuarded([&] { self->examinePage(text); });
    });
}

void TForm_GetOrder::examinePage(const QString &text)
{
    using getorder_detail::holds;
    if (text.contains(QStringLiteral("拍拍网提醒您"))) {
        DispatchPaipaiStep();
        return;
    }
    const bool required = holds(text, WaitMarkers.value(0)) && holds(text, WaitMarkers.value(1)) &&
                          holds(text, WaitMarkers.value(2));
    const bool excluded = holds(text, WaitMarkers.value(3)) || holds(text, WaitMarkers.value(4));
    if (required && !excluded && Text::gbkLength(text) > MinPageLength) {
        Timer1->stop();
        DispatchPageStep();
        return;
    }
    if (text.contains(QStringLiteral("无权查看"))) {
        // Only the order whose detail page is open is dropped, and only from this shop.
        if (!CurrentTradeNo.isEmpty())
            Db::exec(MainConnStr,
                     QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = ? AND ShopName = ?"),
                     {CurrentTradeNo, m_task.TaskShopName});
        OpenNextTaobaoDetail();
        return;
    }
    for (const QString &error : getorder_detail::errorPageTexts()) {
        if (!text.contains(error))
            continue;
        if (RefreshCount <= getorder_detail::MaxReloads) {
            ++RefreshCount;
            CppWebBrowser1->reload();
        } else {
            timeOut();
        }
        return;
    }
}

void TForm_GetOrder::timeOut()
{
    WriteDownloadLog(QStringLiteral("超期：") + LastUrl);
    StopTask();
}

void TForm_GetOrder::showOverduePage()
{
    if (CppWebBrowser1)
        CppWebBrowser1->navigate(
            QUrl::fromLocalFile(QDir(AppDir).filePath(QStringLiteral("OverDue.html"))));
}

void TForm_GetOrder::CppWebBrowser1DocumentComplete()
{
    if (CppWebBrowser1->isLoading())
        return;
    WaitArmed = true;
    DocumentDone = true;
}

void TForm_GetOrder::StartTask()
{
    const QStringList missing = CollectorHosts::missingHostKeys();
    if (!missing.isEmpty()) {
        dialogs().message(QStringLiteral("请先在设置中填写平台网址：") +
                              missing.join(QStringLiteral("、")) +
                              QStringLiteral("。采集任务没有开始。"),
                          windowTitle(), UserDialogs::Icon::Warning);
        return;
    }
    const QString problem = browserProblem();
    if (!problem.isEmpty()) {
        dialogs().message(problem, windowTitle(), UserDialogs::Icon::Warning);
        return;
    }
    CppWebBrowser1->setSilent(true);
    ClearTaskArrays();
    // Downloads of the task land in tempCSV alone, emptied first.
    const QString downloads = CollectorDownloadFolder();
    DeleteFolder(downloads);
    QDir().mkpath(downloads);
    CppWebBrowser1->setDownloadFolder(downloads);
    CppWebBrowser2->setDownloadFolder(downloads);
    WriteDownloadLog(QStringLiteral("开始任务"));
    TaskStep = LoginAwaited;
    WaitArmed = false;
    AwaitPage(QStringLiteral("淘宝"), QStringLiteral("忘记密码"), QStringLiteral("免费注册"),
              QStringLiteral("54525252554"), QStringLiteral("146546487876"), 100);
    NavigateTo(CollectorHosts::taobaoLoginHost() + QStringLiteral("/member/login.jhtml"));
    Label1->setText(QStringLiteral("登陆"));
}

void TForm_GetOrder::StopTask()
{
    if (CppWebBrowser1)
        CppWebBrowser1->setDownloadFolder(QString());
    if (CppWebBrowser2)
        CppWebBrowser2->setDownloadFolder(QString());
    showSecondBrowser(false);
    Panel4->setFixedHeight(0);
    Panel5->setFixedHeight(0);
    ProgressBar2->setValue(0);
    ProgressBar3->setValue(0);
    Label4->clear();
    SpeedButton2->hide();
    Label2->hide();
    TaskStep = Stopped;
    Timer1->stop();
    Timer2->stop();
    ClickLinkByText(QStringLiteral("退出"));
    WriteDownloadLog(QStringLiteral("退出任务"));
    reject();
}

void TForm_GetOrder::ClearTaskArrays()
{
    m_task.startTask();
    DealCount = 0;
    PagesRead = 0;
}

int TForm_GetOrder::SecondsSinceTaskStart() const
{
    const qint64 seconds = TaskStartTime.secsTo(Clock::now());
    return int(seconds - 3600 * (seconds / 3600) - 60 * ((seconds % 3600) / 60));
}

void TForm_GetOrder::FlagPostableOrders()
{
    ::FlagPostableOrders(m_task, FlagProgressShownIn(Label1, ProgressBar1));
}

void TForm_GetOrder::RunPostableFilter()
{
    ::RunPostableFilter(m_task, FlagProgressShownIn(Label1, ProgressBar1));
}

void TForm_GetOrder::DispatchPageStep()
{
    // The platform's own steps come with its seller pages; a stopped task only clears the page.
    if (TaskStep == Stopped && CppWebBrowser1)
        CppWebBrowser1->navigate(QUrl(QStringLiteral("about:blank")));
}

void TForm_GetOrder::OpenNextTaobaoDetail() {}

void TForm_GetOrder::DispatchPaipaiStep() {}

void TForm_GetOrder::SpeedButton1Click()
{
    if (Timer1->isActive()) {
        Timer1->stop();
        SpeedButton1->setText(QStringLiteral("继续"));
        TForm_ShowCode codes(this);
        codes.MemoText = WaitMarkers.join(QStringLiteral("\r\n"));
        codes.exec();
    } else {
        Timer1->start();
        SpeedButton1->setText(QStringLiteral("诊断"));
    }
}
