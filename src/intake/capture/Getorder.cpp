/*
 * Builds the collector's window around a task that does the actual work and reports back through
 * signals. The constructor first creates the controls, the two browsers and the run, then connects
 * the run's signals to labels, bars and panels. The first showing starts the run, and its stopped
 * signal closes the dialog. In the other direction the window passes on only the start, the
 * pausing of the poll timer and the import of saved reports. The browsers belong to the window and
 * the run holds bare pointers to them, which fixes the order of destruction.
 */
#include "intake/capture/Getorder.h"

#include "intake/capture/Showcode.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/EmbeddedBrowser.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace getorder_detail {

QFrame *newPanel(const char *name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    // The name is more than a label for lookups: the style sheet of Panel5 selects the frame by
    // it.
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
    setWindowTitle(CollectorRun::title());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Has to come before showRun, which connects to the run and the controls created here.
    buildUi();
    showRun();
}

// The run is also a child of this dialog, but the base class deletes children only after the
// members, and so after the browsers held by unique_ptr. Hence the explicit delete.
TForm_GetOrder::~TForm_GetOrder()
{
    // The run stops polling before the browsers it walks go.
    delete m_run;
}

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
    // These start hidden; the run's manualImportOffered signal shows or hides the import button
    // and the hint together.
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
    // A height of zero hides the bar while its controls keep their own visibility. showReportPanel
    // opens it to 41.
    Panel5->setFixedHeight(0);

    auto *browsers = new QWidget(this);
    auto *browserLayout = new QGridLayout(browsers);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    CppWebBrowser1 = createEmbeddedBrowser(browsers);
    CppWebBrowser2 = createEmbeddedBrowser(browsers);
    // The run gets the browsers without owning them, and either pointer may be null. What went
    // wrong is then read from browserProblem.
    m_run = new CollectorRun(CppWebBrowser1.get(), CppWebBrowser2.get(), this);
    const QString problem = m_run->browserProblem();
    if (!problem.isEmpty()) {
        // The message takes the same grid cell the browsers would fill. BrowserFailure stays null
        // when there is no problem.
        BrowserFailure = newLabel(problem, "BrowserFailure", browsers);
        BrowserFailure->setWordWrap(true);
        BrowserFailure->setAlignment(Qt::AlignCenter);
        browserLayout->addWidget(BrowserFailure, 0, 0);
    }
    if (CppWebBrowser1 && CppWebBrowser1->widget())
        browserLayout->addWidget(CppWebBrowser1->widget(), 0, 0);
    if (CppWebBrowser2 && CppWebBrowser2->widget()) {
        // Both browsers share one cell, so they lie on top of each other. The second stays hidden
        // until exportPagesShown asks for it.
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

    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_GetOrder::SpeedButton2Click));
    // The import buttons of both bars share one handler, and so do the two diagnosis buttons.
    connect(SpeedButton5, &QToolButton::clicked, this,
            Guarded(this, &TForm_GetOrder::SpeedButton2Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_GetOrder::SpeedButton1Click));
    connect(SpeedButton4, &QToolButton::clicked, this,
            Guarded(this, &TForm_GetOrder::SpeedButton1Click));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel5);
    layout->addWidget(Panel4);
    // The stretch factor gives the browsers all the height that the bars and the status line
    // leave.
    layout->addWidget(browsers, 1);
    layout->addWidget(panel2);
}

QProgressBar *TForm_GetOrder::progressBar(int bar) const
{
    // Numbers the bars as the run's barMoved signal does: 1 is page loading, 2 the order bar, and
    // any other number the report bar.
    return bar == 1 ? ProgressBar1 : bar == 2 ? ProgressBar2 : ProgressBar3;
}

// Static, so a run can be given these messages without this window. The connections end when the
// context object is destroyed.
void TForm_GetOrder::showMessagesOf(CollectorRun *run, QObject *context)
{
    connect(run, &CollectorRun::warned, context, [](const QString &text) {
        dialogs().message(text, CollectorRun::title(), UserDialogs::Icon::Warning);
    });
    connect(run, &CollectorRun::failed, context,
            [](const QString &message) { dialogs().error(message); });
}

void TForm_GetOrder::showRun()
{
    CollectorRun *run = m_run;
    showMessagesOf(run, this);
    connect(run, &CollectorRun::statusText, this, [this](const QString &text) {
        Label1->setText(text);
        // Draws at once instead of waiting for the event loop, which a long step of the run may
        // hold up.
        Label1->repaint();
    });
    connect(run, &CollectorRun::reportText, this, [this](const QString &text) {
        Label4->setText(text);
        Label4->repaint();
    });
    connect(run, &CollectorRun::barMoved, this, [this](int bar, int value, int maximum) {
        QProgressBar *shown = progressBar(bar);
        // The range goes first because setValue ignores a value outside the current range. A
        // maximum of 0 shows the bar as busy.
        shown->setRange(0, maximum);
        // A negative value clears the bar to show no progress, which differs from standing at 0.
        if (value < 0)
            shown->reset();
        else
            shown->setValue(value);
    });
    connect(run, &CollectorRun::reportPanelShown, this, &TForm_GetOrder::showReportPanel);
    connect(run, &CollectorRun::reportHint, this, [this](const QString &text) {
        Label2->setText(text);
        Label2->show();
    });
    connect(run, &CollectorRun::manualImportOffered, this, [this](bool offered) {
        SpeedButton2->setVisible(offered);
        Label2->setVisible(offered);
    });
    connect(run, &CollectorRun::exportPagesShown, this, &TForm_GetOrder::showSecondBrowser);
    connect(run, &CollectorRun::pollCounted, this,
            [this](int polls) { Panel7->setText(QString::number(polls)); });
    // The dialog closes with the Rejected result however the task ended, so the result code does
    // not tell success from failure.
    connect(run, &CollectorRun::stopped, this, &QDialog::reject);
    // With a browser problem the pointers may be null, so the browser signals below are connected
    // only when there is none.
    if (!run->browserProblem().isEmpty())
        return;
    connect(CppWebBrowser1.get(), &EmbeddedBrowser::statusTextChanged, this,
            [this](const QString &text) { StatusBar2->showMessage(text); });
    connect(CppWebBrowser1.get(), &EmbeddedBrowser::progressChanged, this, [this](int percent) {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(percent);
    });
}

void TForm_GetOrder::showReportPanel(bool shown)
{
    // Opening affects Panel5 alone, while closing collapses both bars.
    if (shown) {
        Panel5->setFixedHeight(41);
        return;
    }
    Panel4->setFixedHeight(0);
    Panel5->setFixedHeight(0);
}

void TForm_GetOrder::showSecondBrowser(bool shown)
{
    if (CppWebBrowser2 && CppWebBrowser2->widget())
        CppWebBrowser2->widget()->setVisible(shown);
}

void TForm_GetOrder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window is shown again after being minimised, for example; m_shown keeps the task from
    // being started a second time.
    runOnFirstShow(m_shown, [this] { FormShow(); }, {.afterEventLoopOf = this});
}

void TForm_GetOrder::FormShow()
{
    m_run->start();
}

// Switches between pausing and resuming the run's polling. Pausing opens a dialog with the markers
// the run is waiting for, and polling stays stopped after that dialog closes until the button is
// pressed again. The text changes on SpeedButton1 whichever of the two buttons was clicked.
void TForm_GetOrder::SpeedButton1Click()
{
    QTimer *polls = m_run->Timer1;
    if (polls->isActive()) {
        polls->stop();
        SpeedButton1->setText(QStringLiteral("继续"));
        TForm_ShowCode codes(this);
        codes.MemoText = m_run->WaitMarkers.join(QStringLiteral("\r\n"));
        codes.exec();
    } else {
        polls->start();
        SpeedButton1->setText(QStringLiteral("诊断"));
    }
}

void TForm_GetOrder::SpeedButton2Click()
{
    m_run->ImportSavedReports();
}
