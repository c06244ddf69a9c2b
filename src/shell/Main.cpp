#include "shell/Main.h"

#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "core/SettingsRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Backup.h"
#include "shell/MainSetup.h"
#include "shell/MainTabStrip.h"
#include "shell/Navigation.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/BackgroundSteps.h"
#include "ui/ProgramEnd.h"
#include "ui/Waiting.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace main_detail {

const int PanelWidths[] = {150, 120, 200, 100, 180};

} // namespace main_detail

TForm_main::TForm_main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(QStringLiteral("Zorbin V2.3(build 120319 03月19日更新)"));
    resize(1024, 700);
    // Program-wide messages open centred over this window.
    setProgramWindow(this);
    buildUi();
    buildMenu();
    registerCommands();
    FormCreate();
    // A text box in a window of the work area claims some Ctrl keys for itself (Ctrl+E ends
    // the line under the X11 key scheme); the main menu's shortcuts come first.
    qApp->installEventFilter(this);
}

TForm_main::~TForm_main()
{
    // The signals of the work area and the tab strip would reach a half-destroyed window while
    // it frees its children.
    ClientArea->disconnect(this);
    PageControl1->disconnect(this);
    ProgramEnd::instance().clear();
}

void TForm_main::buildUi()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CoolBar1 = new QFrame(central);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameShape(QFrame::StyledPanel);
    CoolBar1->setFixedHeight(42);
    auto *band = new QHBoxLayout(CoolBar1);
    band->setContentsMargins(2, 2, 2, 2);
    ToolBar1 = new QWidget(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch();
    band->addWidget(ToolBar1);
    ToolBar1->installEventFilter(this);
    CoolBar1->hide();
    layout->addWidget(CoolBar1);

    PageControl1 = new TMainTabStrip(central);
    SpdClose = PageControl1->SpdClose;
    layout->addWidget(PageControl1);
    connect(PageControl1, &QTabBar::currentChanged, this, [this] {
        if (m_tabSync == 0)
            PageControl1Change();
    });
    connect(PageControl1, &TMainTabStrip::doubleClicked, this, &TForm_main::CloseActiveChild);
    connect(SpdClose, &QToolButton::clicked, this, &TForm_main::SpdCloseClick);

    ClientArea = new QMdiArea(central);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    // A closed window hands the front to the one used before it.
    ClientArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    layout->addWidget(ClientArea, 1);
    connect(ClientArea, &QMdiArea::subWindowActivated, this, &TForm_main::childActivated);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int width : main_detail::PanelWidths) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(m_panels.size()));
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
        m_panels << panel;
    }
    setStatusBar(StatusBar1);
}

void TForm_main::FormCreate()
{
    if (DataFileReadOnly()) {
        // Nothing can be made: one message says why, instead of one line a step.
        m_readOnlyNote = ReadOnlySessionMessage();
    } else {
        // An older file gets its new indexes and kept tables once, which takes a while on a
        // large shop: a progress window, on the screen at once, says what is being made
        // meanwhile.
        const SchemaUpgradeOutcome upgrade =
            ApplySchemaPatches(QString(), [](const QList<BackgroundStep> &steps) {
                RunStepsWithProgress(nullptr, SchemaUpgradeCaption, steps, 0);
            });
        m_upgradeFailure = SchemaUpgradeFailureMessage(upgrade);
        if (!m_upgradeFailure.isEmpty()) {
            for (const SchemaUpgradeFailure &failure : upgrade.failures)
                m_toldTroubles.insert(int(failure.trouble));
        }
    }
    try {
        RemoveBackupLeftovers();
    } catch (const std::exception &) {
        // A folder that cannot be read now is cleaned at the next backup.
    }
}

void TForm_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs once the window is on the screen, so the messages of the show sit over it.
    runOnFirstShow(m_shown, [this] { FormShow(); }, {.afterEventLoopOf = this});
}

void TForm_main::FormShow()
{
    if (!m_upgradeFailure.isEmpty())
        dialogs().warning(std::exchange(m_upgradeFailure, QString()),
                          QStringLiteral("数据文件升级未完成"));
    if (!m_readOnlyNote.isEmpty()) {
        dialogs().warning(std::exchange(m_readOnlyNote, QString()),
                          QStringLiteral("数据文件不能写入"));
        m_toldTroubles.insert(int(Db::WriteTrouble::ReadOnly));
    }
    if (Form_waiting)
        Form_waiting->showText();

    bool bHotKey = false;
    bool offerUpgrade = false;
    try {
        if (!LoadSettingsAtShow(&bHotKey)) {
            dialogs().message(QStringLiteral("基本信息获取失败"));
            AppendSettingsRow();
        }
        offerUpgrade = !ReadBaseInfo().upgrade;
        showWelcomeStatus();
    } catch (const std::exception &e) {
        // The disk or the other program kept the day's stamp or the settings row from being
        // written: said once, and the session goes on with the settings read.
        if (tellWriteTroubleOnce(e)) {
            showWelcomeStatus();
        } else {
            dialogs().message(QStringLiteral("出现异常，请备份好数据！"));
            close();
        }
    }

    try {
        for (const QString &warning : SessionExpiryWarnings())
            dialogs().message(warning);
    } catch (const std::exception &) {
        // A shop table that cannot be read has no keys to warn about.
    }

    if (Form_waiting)
        Form_waiting->hide();

    if (offerUpgrade)
        RunGuarded([this] { Openers::upgradeFrom21().open(this); });
    RunGuarded([this] {
        OpenNavigationPage(this);
        AddChildTab();
        BuildToolbar();
    });
    F8KeyData = 4325377;
    startSessionExtras(bHotKey);
}

bool TForm_main::tellWriteTroubleOnce(const std::exception &failure)
{
    const auto *sqlError = dynamic_cast<const Db::SqlError *>(&failure);
    if (!sqlError)
        return false;
    const Db::WriteTrouble trouble = Db::troubleOf(Db::writeFailureOf(*sqlError));
    if (trouble == Db::WriteTrouble::None)
        return false;
    if (!m_toldTroubles.contains(int(trouble))) {
        m_toldTroubles.insert(int(trouble));
        dialogs().warning(FailureText(failure));
    }
    return true;
}

void TForm_main::setExitBackup(std::function<ExitBackupOutcome()> backup)
{
    m_exitBackup = std::move(backup);
}

void TForm_main::closeEvent(QCloseEvent *event)
{
    // A close event while the question or the backup of an earlier one is on: that one decides.
    if (m_closing) {
        event->ignore();
        return;
    }
    if (!m_closeWithoutAsking) {
        m_closing = true;
        const bool mayClose = FormClose();
        m_closing = false;
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    event->accept();
    ProgramEnd::instance().begin();
    emit programEnds();
}

bool TForm_main::FormClose()
{
    if (!dialogs().confirm(QStringLiteral("确定退出系统吗？"), QStringLiteral("请确认")))
        return false;
    // From here on nothing may be written after the backup: reads running stop now.
    ProgramEnd::instance().begin();
    if (Form_waiting)
        Form_waiting->showText(QStringLiteral("退出中，请稍候..."));

    if (m_exitBackup) {
        try {
            // A data file that does not answer is not copied.
            Db::select(MainConnStr, QStringLiteral("SELECT RecID FROM zt_baseInfo"));
            if (Form_waiting)
                Form_waiting->showText(QStringLiteral("正在执行数据备份..."));
            const ExitBackupOutcome backup = m_exitBackup();
            if (!backup.message.isEmpty())
                dialogs().message(backup.message);
            else if (!backup.made)
                dialogs().message(QStringLiteral("数据备份失败，请检查您设置的备份路径是否有效!"));
        } catch (const std::exception &) {
            // The program ends all the same.
        }
    }

    if (Form_waiting)
        Form_waiting->hide();
    stopSessionExtras();
    return true;
}

void TForm_main::setStatusPanel(int index, const QString &text)
{
    if (index >= 0 && index < m_panels.size())
        m_panels[index]->setText(text);
}

QString TForm_main::statusPanelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->text() : QString();
}

void TForm_main::showWelcomeStatus()
{
    setStatusPanel(0, QStringLiteral(" 业务日期:") + Clock::dateText(Clock::today()));
    setStatusPanel(2, QStringLiteral(" 欢迎您使用。"));
}

bool TForm_main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ToolBar1 && event->type() == QEvent::MouseButtonDblClick) {
        ToolBar1DblClick();
        return true;
    }
    // Left unaccepted, the key goes on to the shortcut of the menu command.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this &&
        menuCommandOfKey(static_cast<QKeyEvent *>(event)->keyCombination()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

QAction *TForm_main::menuCommandOfKey(QKeyCombination key) const
{
    const QKeySequence pressed(key);
    for (QAction *action : menuBar()->findChildren<QAction *>()) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed)
            return action;
    }
    return nullptr;
}

void TForm_main::ToolBar1DblClick()
{
    runMenuCommand(QStringLiteral("N209"), ToolBar1);
}
