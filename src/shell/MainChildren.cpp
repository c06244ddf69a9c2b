#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Main.h"
#include "shell/MainTabStrip.h"
#include "ui/Guarded.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

bool ChildOpenPending = false;

namespace mainchildren_detail {

const QString NavigationCaption = QStringLiteral("功能导航");
const QString OrderEntryCaption = QStringLiteral("订单登记");
const char *const StatusTextProperty = "statusText";

// The tab text of a child window: its caption and three blanks that leave room for the close
// button; the navigation page has no close button and no blanks.
QString tabTextOf(const QString &caption)
{
    return caption == NavigationCaption ? caption : caption + QStringLiteral("   ");
}

QString captionOf(const QMdiSubWindow *frame)
{
    return frame->widget() ? frame->widget()->windowTitle() : frame->windowTitle();
}

// The frame around a child window: a window that accepts its close frees itself and its tab.
class ChildFrame : public QMdiSubWindow
{
public:
    ChildFrame(TForm_main *main, QWidget *window)
        : m_main(main)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(window);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A child window that closes itself (its own close button) closes through its frame,
        // so that the frame and the tab go with it.
        if (watched == widget() && event->type() == QEvent::Close && !m_closing) {
            event->ignore();
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
            return true;
        }
        return QMdiSubWindow::eventFilter(watched, event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        const QString caption = captionOf(this);
        m_closing = true;
        QMdiSubWindow::closeEvent(event);
        m_closing = false;
        if (event->isAccepted())
            m_main->activateOrCloseTab(0, caption);
    }

private:
    TForm_main *m_main;
    bool m_closing = false;
};

// Brings a child window to the front, maximised again when it was minimised.
void bringForward(QMdiArea *area, QMdiSubWindow *frame)
{
    if (frame->isMinimized()) {
        frame->showMaximized();
        area->setActiveSubWindow(frame);
        return;
    }
    area->setUpdatesEnabled(false);
    frame->show();
    area->setActiveSubWindow(frame);
    area->setUpdatesEnabled(true);
}

} // namespace mainchildren_detail

namespace mainchildren_detail {

QPointer<TForm_main> &mainWindow()
{
    static QPointer<TForm_main> window;
    return window;
}

} // namespace mainchildren_detail

TForm_main *MainWindow()
{
    return mainchildren_detail::mainWindow();
}

void SetMainWindow(TForm_main *window)
{
    mainchildren_detail::mainWindow() = window;
}

void ActivateOrCloseMainTab(int flag, const QString &caption)
{
    if (TForm_main *main = MainWindow())
        main->activateOrCloseTab(flag, caption);
}

void TForm_main::activateOrCloseTab(int flag, const QString &caption)
{
    const QString text = mainchildren_detail::tabTextOf(caption);
    ++m_tabSync;
    if (flag != 0) {
        for (int i = 0; i < PageControl1->count(); ++i) {
            if (PageControl1->tabText(i) == text)
                PageControl1->setCurrentIndex(i);
        }
    } else {
        for (int i = 0; i < PageControl1->count(); ++i) {
            if (PageControl1->tabText(i) == text) {
                PageControl1->removeTab(i);
                break;
            }
        }
    }
    --m_tabSync;
}

bool TForm_main::ActivateOpenChild(const QString &caption)
{
    if (ChildOpenPending)
        return true;
    ChildOpenPending = true;
    bool found = false;

    const QString text = mainchildren_detail::tabTextOf(caption);
    ++m_tabSync;
    for (int i = 0; i < PageControl1->count(); ++i) {
        if (PageControl1->tabText(i) == text) {
            PageControl1->setCurrentIndex(i);
            found = true;
        }
    }
    --m_tabSync;

    for (QMdiSubWindow *frame : ClientArea->subWindowList()) {
        if (mainchildren_detail::captionOf(frame) == caption) {
            found = true;
            mainchildren_detail::bringForward(ClientArea, frame);
        }
    }
    if (found)
        ChildOpenPending = false;
    return found;
}

void TForm_main::AddChildTab()
{
    QMdiSubWindow *frame = ClientArea->currentSubWindow();
    if (frame) {
        // The window keeps the status text of the command that opened it, shown again
        // whenever its tab comes to the front.
        frame->setProperty(mainchildren_detail::StatusTextProperty, statusPanelText(2));
        ++m_tabSync;
        const int index = PageControl1->addTab(
            mainchildren_detail::tabTextOf(mainchildren_detail::captionOf(frame)));
        PageControl1->setCurrentIndex(index);
        --m_tabSync;
    }
    ChildOpenPending = false;
}

void TForm_main::CloseActiveChild()
{
    QMdiSubWindow *frame = ClientArea->currentSubWindow();
    if (!frame || mainchildren_detail::captionOf(frame) == mainchildren_detail::NavigationCaption)
        return;
    frame->close();
}

bool TForm_main::CloseOtherChildren()
{
    for (QMdiSubWindow *frame : ClientArea->subWindowList()) {
        const QString caption = mainchildren_detail::captionOf(frame);
        if (caption == mainchildren_detail::NavigationCaption ||
            caption == mainchildren_detail::OrderEntryCaption)
            continue;
        // Its close handler runs (the frame takes the tab away when it closes): freeing a
        // window without it would lose what it writes back, or pull it from under a walk over
        // its rows.
        if (!frame->close()) {
            keepChildrenMaximised();
            dialogs().message(
                QStringLiteral("“%1”正在处理中，不能关闭。请等它处理完毕后再试！").arg(caption));
            return false;
        }
        // Freed now rather than later: the command that follows may replace the data file.
        delete frame;
    }
    keepChildrenMaximised();
    return true;
}

void TForm_main::keepChildrenMaximised()
{
    // The work area keeps only the window in front maximised and maximises each window it
    // brings forward while the one in front is. A window freed in bulk hands its front place
    // on without that state, and the window behind would come up small.
    QMdiSubWindow *front = ClientArea->currentSubWindow();
    if (!front) {
        const QList<QMdiSubWindow *> used =
            ClientArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (used.isEmpty())
            return;
        front = used.last();
        ClientArea->setActiveSubWindow(front);
    }
    if (!front->isMinimized() && !front->isMaximized())
        front->showMaximized();
}

QMdiSubWindow *TForm_main::showChild(QWidget *window)
{
    auto *frame = new mainchildren_detail::ChildFrame(this, window);
    // The text the opening command put up is the window's own, shown again whenever it
    // comes to the front (also for a window without a tab).
    frame->setProperty(mainchildren_detail::StatusTextProperty, statusPanelText(2));
    ClientArea->addSubWindow(frame);
    frame->showMaximized();
    ClientArea->setActiveSubWindow(frame);
    return frame;
}

QWidget *TForm_main::openChildTab(const QString &caption, const std::function<QWidget *()> &create,
                                  const std::function<void(QWidget *)> &afterShow)
{
    if (ActivateOpenChild(caption))
        return nullptr;
    QWidget *window = nullptr;
    try {
        window = create();
    } catch (const std::exception &e) {
        // A window that could not be made must not block every later opening.
        ChildOpenPending = false;
        dialogs().error(FailureText(e));
        return nullptr;
    }
    showChild(window);
    if (afterShow)
        RunGuarded([&] { afterShow(window); });
    AddChildTab();
    return window;
}

QList<QWidget *> TForm_main::childWindows() const
{
    QList<QWidget *> windows;
    for (QMdiSubWindow *frame : ClientArea->subWindowList())
        windows << frame->widget();
    return windows;
}

QWidget *TForm_main::activeChild() const
{
    QMdiSubWindow *frame = ClientArea->currentSubWindow();
    return frame ? frame->widget() : nullptr;
}

void TForm_main::childActivated(QMdiSubWindow *window)
{
    if (!window)
        return;
    activateOrCloseTab(1, mainchildren_detail::captionOf(window));
    // Only another window in front changes the text: the same window coming back after a
    // dialog keeps what the dialog's command wrote last.
    if (window != m_statusFrame) {
        m_statusFrame = window;
        const QVariant text = window->property(mainchildren_detail::StatusTextProperty);
        if (text.isValid())
            setStatusPanel(2, text.toString());
    }
}

void TForm_main::PageControl1Change()
{
    const int index = PageControl1->currentIndex();
    if (index < 0)
        return;
    QString caption = PageControl1->tabText(index);
    if (caption != mainchildren_detail::NavigationCaption)
        caption.chop(3);
    for (QMdiSubWindow *frame : ClientArea->subWindowList()) {
        if (mainchildren_detail::captionOf(frame) == caption)
            mainchildren_detail::bringForward(ClientArea, frame);
    }
}

void TForm_main::SpdCloseClick()
{
    CloseActiveChild();
}
