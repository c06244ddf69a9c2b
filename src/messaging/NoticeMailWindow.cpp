/*
 * Builds the fixed-size mail window and carries out its commands on the recipient, subject and
 * message the user sees. The first showing calls the derived class's FormShow, which can use
 * listTemplates and applyNamedTemplate to fill the fields. Toolbar buttons, menu entries and the
 * editor's context menu lead to the same few handlers, which read the fields at the moment of the
 * click. Text leaves through the mail client, a chat page with the clipboard, a file or the
 * printer. The first two record their outcome in Sent, which nothing here sets back to false.
 */
#include "messaging/NoticeMailWindow.h"

#include "customer/MailRecipients.h"
#include "messaging/MailTemplates.h"
#include "messaging/MailWindowParts.h"
#include "messaging/NoticeChat.h"
#include "messaging/NoticeFiles.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/TextUtil.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace noticemailwindow_detail {

QLabel *addStatusPanel(QStatusBar *bar, const char *name, int width)
{
    auto *panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedWidth(width);
    bar->addWidget(panel);
    return panel;
}

// The editor's text as the mail carries it: lines ending in CR LF.
QString withCrLf(const QString &text)
{
    QString lines = text;
    // CR LF pairs are reduced to LF first; otherwise the next replacement would turn them into CR
    // CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace noticemailwindow_detail

// FormShow is not called here: it is pure virtual, and the derived part of the object does not
// exist yet while this constructor runs. showEvent calls it later.
NoticeMailWindow::NoticeMailWindow(const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    buildUi(caption);
}

void NoticeMailWindow::buildUi(const QString &caption)
{
    using namespace noticemailwindow_detail;
    setWindowTitle(caption);
    setFixedSize(678, 514);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("文件"));
    N26 = NewMenuAction(file, QStringLiteral("发送"), "N26", QKeySequence(Qt::CTRL | Qt::Key_S));
    N27 = NewMenuAction(file, QStringLiteral("另存为"), "N27");
    N28 = NewMenuAction(file, QStringLiteral("打印"), "N28");
    N29 = NewMenuAction(file, QStringLiteral("关闭"), "N29", QKeySequence(Qt::CTRL | Qt::Key_E));
    QMenu *edit = menuBar->addMenu(QStringLiteral("编辑"));
    N5 = NewMenuAction(edit, QStringLiteral("撤销"), "N5");
    N9 = NewMenuAction(edit, QStringLiteral("重做"), "N9");
    edit->addSeparator();
    N20 = NewMenuAction(edit, QStringLiteral("剪切"), "N20");
    N22 = NewMenuAction(edit, QStringLiteral("复制"), "N22");
    N30 = NewMenuAction(edit, QStringLiteral("粘贴"), "N30");
    N31 = NewMenuAction(edit, QStringLiteral("全选"), "N31");
    N32 = NewMenuAction(edit, QStringLiteral("清空"), "N32");
    QMenu *tools = menuBar->addMenu(QStringLiteral("工具"));
    N33 = NewMenuAction(tools, QStringLiteral("淘宝旺旺"), "N33");
    QQ2 = NewMenuAction(tools, QStringLiteral("腾讯QQ"), "QQ2");
    // The two keys work wherever the focus is in the window.
    addActions({N26, N29});

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->addSeparator();
    ToolButton1 = NewToolBarButton(toolBar, QStringLiteral("发送"), "ToolButton1",
                                style()->standardIcon(QStyle::SP_ArrowRight));
    ToolButton3 = NewToolBarButton(toolBar, QStringLiteral(" QQ "), "ToolButton3",
                                style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ToolButton4 = NewToolBarButton(toolBar, QStringLiteral(" 旺旺 "), "ToolButton4",
                                style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    toolBar->addSeparator();
    ToolButton2 = NewToolBarButton(toolBar, QStringLiteral("关闭"), "ToolButton2",
                                style()->standardIcon(QStyle::SP_DialogCloseButton));

    suiEdit1 = new QLineEdit(this);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit2 = new QLineEdit(this);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    suitempComboBox1 = new QComboBox(this);
    suitempComboBox1->setObjectName(QStringLiteral("suitempComboBox1"));
    suitempComboBox1->setEditable(true);
    // Pressing Enter on a typed name would otherwise add it to the list as if it were a stored
    // template.
    suitempComboBox1->setInsertPolicy(QComboBox::NoInsert);
    suitempComboBox1->setMinimumWidth(160);
    auto *header = new QGridLayout;
    auto *recipientLabel = new QLabel(QStringLiteral("收件地址："), this);
    recipientLabel->setBuddy(suiEdit1);
    auto *subjectLabel = new QLabel(QStringLiteral("邮件标题："), this);
    subjectLabel->setBuddy(suiEdit2);
    auto *templateLabel = new QLabel(QStringLiteral("邮件模板："), this);
    templateLabel->setBuddy(suitempComboBox1);
    header->addWidget(recipientLabel, 0, 0);
    header->addWidget(suiEdit1, 0, 1, 1, 3);
    header->addWidget(subjectLabel, 1, 0);
    header->addWidget(suiEdit2, 1, 1);
    header->addWidget(templateLabel, 1, 2);
    header->addWidget(suitempComboBox1, 1, 3);
    header->setColumnStretch(1, 1);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // The text is sent, copied, saved and printed through toPlainText, so pasted formatting would
    // be lost; this way it never appears in the editor.
    RichEdit1->setAcceptRichText(false);
    // The Tab key puts a tab into the message instead of moving to the next box. NoticePrintout
    // later turns such tabs into blanks.
    RichEdit1->setTabChangesFocus(false);
    // The goods tables are laid out in columns: no wrapping, and a fixed pitch.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette white = RichEdit1->palette();
    white.setColor(QPalette::Base, Qt::white);
    RichEdit1->setPalette(white);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N6 = NewMenuAction(PopupMenu1, QStringLiteral("全选"), "N6");
    N7 = NewMenuAction(PopupMenu1, QStringLiteral("清空"), "N7");
    PopupMenu1->addSeparator();
    N12 = NewMenuAction(PopupMenu1, QStringLiteral("复制"), "N12");
    N13 = NewMenuAction(PopupMenu1, QStringLiteral("粘贴"), "N13");
    // The custom policy replaces the editor's built-in context menu with PopupMenu1, which is
    // opened by the signal connected below.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget such as QTextEdit the position is relative to the viewport, so it is
    // the viewport that maps it to the screen.
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at));
    });

    auto *statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    StatusPanel1 = addStatusPanel(statusBar, "StatusPanel1", 200);
    StatusPanel2 = addStatusPanel(statusBar, "StatusPanel2", 120);
    StatusPanel3 = addStatusPanel(statusBar, "StatusPanel3", 50);
    StatusPanel1->setText(QStringLiteral("发送方式：默认客户端"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // setMenuBar puts the bar above the managed area, so it is not one of the rows added below.
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    auto *headerMargins = new QVBoxLayout;
    headerMargins->setContentsMargins(6, 2, 6, 2);
    headerMargins->addLayout(header);
    layout->addLayout(headerMargins);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(statusBar);

    using Self = NoticeMailWindow;
    connect(ToolButton1, &QToolButton::clicked, this, Guarded(this, &Self::ToolButton1Click));
    connect(ToolButton3, &QToolButton::clicked, this, Guarded(this, &Self::ToolButton3Click));
    connect(ToolButton4, &QToolButton::clicked, this, Guarded(this, &Self::ToolButton4Click));
    connect(ToolButton2, &QToolButton::clicked, this, Guarded(this, &Self::ToolButton2Click));
    // One table ties each menu action to its handler, so a new entry needs only a new pair here.
    // N6 shares N31Click directly, while the other context menu entries have small handlers of
    // their own that pass the call on.
    const std::pair<QAction *, void (Self::*)()> actions[] = {
        {N26, &Self::N26Click}, {N27, &Self::N27Click}, {N28, &Self::N28Click},
        {N29, &Self::N29Click}, {N5, &Self::N5Click},   {N9, &Self::N9Click},
        {N20, &Self::N20Click}, {N22, &Self::N22Click}, {N30, &Self::N30Click},
        {N31, &Self::N31Click}, {N32, &Self::N32Click}, {N33, &Self::N33Click},
        {QQ2, &Self::QQ2Click}, {N6, &Self::N31Click},  {N7, &Self::N7Click},
        {N12, &Self::N12Click}, {N13, &Self::N13Click},
    };
    for (const auto &[action, handler] : actions)
        connect(action, &QAction::triggered, this, Guarded(this, handler));
    // The filter has to sit on the widgets that receive the keys. For the editable combo box that
    // is its inner line edit, not the box itself.
    for (QWidget *box : {static_cast<QWidget *>(RichEdit1), static_cast<QWidget *>(suiEdit1),
                         static_cast<QWidget *>(suiEdit2),
                         static_cast<QWidget *>(suitempComboBox1->lineEdit())})
        box->installEventFilter(this);
}

bool NoticeMailWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+S and Ctrl+E send and close from every box, also where a text box would take the
    // key for itself (Ctrl+E moves to the end of the line on some desktops).
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt sends ShortcutOverride before the key press to ask whether the focused widget wants
        // the key. Ignoring the event and returning true keeps the widget from claiming it, so the
        // key goes on as a shortcut and triggers N26 or N29. Comparing with the actions' own
        // shortcuts keeps this right when those are changed.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        if (pressed == N26->shortcut() || pressed == N29->shortcut()) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NoticeMailWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown lets the filling run on the first showing only; running it again could overwrite
    // what the user has typed.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// Changes only the template box; the editor and the subject stay as they are until
// applyNamedTemplate is called. The names are fetched before the box is cleared.
void NoticeMailWindow::listTemplates(const QString &type)
{
    const QStringList names = MailTemplateNames(type);
    // Filling the box chooses no template yet.
    const QSignalBlocker quiet(suitempComboBox1);
    suitempComboBox1->clear();
    suitempComboBox1->addItems(names);
    // Set explicitly, so with no templates the box is left empty, a state in which
    // applyNamedTemplate does nothing.
    suitempComboBox1->setEditText(names.isEmpty() ? QString() : names.first());
}

// Goes by the text in the box, not by the list index, because the box is editable and may hold a
// name that was typed. The lookup comes before the first change, so an unknown name leaves the
// message and the subject untouched.
void NoticeMailWindow::applyNamedTemplate()
{
    const QString name = suitempComboBox1->currentText();
    if (name.isEmpty())
        return;
    const std::optional<MailTemplate> chosen = MailTemplateNamed(name);
    if (!chosen)
        return;
    // setPlainText also resets the editor's undo history, so 撤销 cannot bring back the text a
    // template has replaced.
    RichEdit1->setPlainText(fillTemplate(chosen->Content));
    suiEdit2->setText(fillTemplate(chosen->Title));
}

// The one path for sending: the toolbar button, the menu entry and Ctrl+S all end here. The fields
// themselves are not altered by the trimming, only the copies passed on.
void NoticeMailWindow::N26Click()
{
    using namespace noticemailwindow_detail;
    const QString recipient = Text::trim(suiEdit1->text());
    const QString subject = Text::trim(suiEdit2->text());
    const QString body = Text::trim(withCrLf(RichEdit1->toPlainText()));
    // Tested after trimming, so a recipient of blanks alone counts as missing. An empty subject or
    // message is let through.
    if (recipient.isEmpty()) {
        dialogs().message(QStringLiteral("收件人地址不能为空！"));
        return;
    }
    ToolButton1->setEnabled(false);
    // The guard enables the button again however the function is left, also when SendByMailClient
    // throws.
    const auto enableAgain = qScopeGuard([this] { ToolButton1->setEnabled(true); });
    SendByMailClient(recipient, subject, body);
    // Runs whether or not the mail client opened, and leaves the message marked, ready to be
    // copied by hand.
    RichEdit1->selectAll();
}

void NoticeMailWindow::ToolButton1Click()
{
    N26Click();
}

void NoticeMailWindow::SendByMailClient(const QString &recipient, const QString &subject,
                                        const QString &body)
{
    // A failed attempt does not clear Sent, so it still tells of an earlier success in the same
    // window.
    if (OpenMailClient(recipient, subject, body))
        Sent = true;
}

// The clipboard is filled before the page opens, so the text is ready once the browser comes to
// the front. The hint comes last, because it tells the user to paste. The whole message is copied,
// whatever was selected before, and selecting it all shows the user what was taken; the former
// clipboard content is replaced.
void NoticeMailWindow::openChat(const QUrl &url)
{
    RichEdit1->selectAll();
    QApplication::clipboard()->setText(RichEdit1->toPlainText());
    QDesktopServices::openUrl(url);
    Sent = true;
    dialogs().message(ChatPasteHint());
}

void NoticeMailWindow::OpenQQChat()
{
    const ChatLink link = QqChatLink(chatNickname());
    // A refusal comes with an empty address, so it has to be tested before openChat. Returning
    // here leaves the clipboard, the selection and Sent as they were.
    if (!link.refusal.isEmpty()) {
        dialogs().message(link.refusal);
        return;
    }
    openChat(link.url);
}

void NoticeMailWindow::ToolButton3Click()
{
    OpenQQChat();
}

void NoticeMailWindow::QQ2Click()
{
    ToolButton3Click();
}

void NoticeMailWindow::ToolButton4Click()
{
    // Unlike the QQ chat, this needs no customer record: the nickname itself goes into the page
    // address, so it also works for a buyer who is not stored.
    const ChatLink link = WangwangChatLink(chatNickname());
    if (!link.refusal.isEmpty()) {
        dialogs().message(link.refusal);
        return;
    }
    openChat(link.url);
}

void NoticeMailWindow::N33Click()
{
    ToolButton4Click();
}

void NoticeMailWindow::N27Click()
{
    const QString path = dialogs().saveFileName(QStringLiteral("另存为"), QString(),
                                                QStringLiteral("*.txt (*.txt *.TXT)"));
    // An empty path ends the command without a file and without a message.
    if (path.isEmpty())
        return;
    QString error;
    // The file name decides the format: the filter offers only text files, but a path ending in
    // ".rtf" still gets the Rich Text form. The line ends are set by WriteNoticeFile, so the
    // editor's text is passed on unchanged.
    if (!WriteNoticeFile(path, RichEdit1->toPlainText(), &error))
        dialogs().error(error);
}

void NoticeMailWindow::N28Click()
{
    // The subject and the recipient serve only as the job's name and are not printed on the pages;
    // an empty recipient does not stop the printing.
    const Report::RenderedReport printout = NoticePrintout(
        NoticePrintJobName(suiEdit2->text(), suiEdit1->text()), RichEdit1->toPlainText());
    if (!Report::reportOutput().print(printout, this))
        dialogs().error(QStringLiteral("打印失败：打印机没有接受打印任务。"));
}

void NoticeMailWindow::N29Click()
{
    // Closing a QDialog this way ends it as rejected even after a successful sending, so a caller
    // has to look at Sent and not at the dialog's result.
    close();
}

void NoticeMailWindow::ToolButton2Click()
{
    close();
}

void NoticeMailWindow::N5Click()
{
    RichEdit1->undo();
}

void NoticeMailWindow::N9Click()
{
    RichEdit1->document()->clearUndoRedoStacks();
}

void NoticeMailWindow::N20Click()
{
    // Without a selection nothing is cut and the clipboard keeps its content.
    RichEdit1->cut();
}

void NoticeMailWindow::N22Click()
{
    RichEdit1->copy();
}

void NoticeMailWindow::N12Click()
{
    // The context menu entry passes on to the 编辑 menu's handler, so a change to copying takes
    // effect in both menus. N13Click and N7Click do the same for pasting and clearing.
    N22Click();
}

void NoticeMailWindow::N30Click()
{
    RichEdit1->paste();
}

void NoticeMailWindow::N13Click()
{
    N30Click();
}

void NoticeMailWindow::N31Click()
{
    RichEdit1->selectAll();
}

void NoticeMailWindow::N32Click()
{
    // Cleared as one edit, so 撤销 brings the text back.
    QTextCursor cursor(RichEdit1->document());
    // This cursor is separate from the one the user sees. Removing the text through it keeps the
    // undo history, which QTextEdit's own clear() would drop.
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
}

void NoticeMailWindow::N7Click()
{
    N32Click();
}
