/*
 * Manages the browser link from a dialog: installing registers a link handler and writes two HTML
 * pages into the program folder, and uninstalling takes both away. The pages come from one
 * template, in which PlugPage fills in a flag and the folder before encoding the text as GBK. The
 * dialog also offers two bookmarklets to copy, and its coloured label shows whether the handler is
 * installed, read anew at each showing.
 */
#include "shell/Plug.h"

#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace plug_detail {

// sFlag and sPath are placeholders, and PlugPage replaces every occurrence, so no other text here
// may contain them. sPath stands without quotes because PlugFolderLiteral supplies them.
const char *const TemplateLines[] = {
    "<html>",
    "<head>",
    "<title>GetHtmlCode</title>",
    "<script language=\"VBscript\">",
    "Function ShowInfo()",
    "\tset OB = CreateObject( \"Plumhook.Kelvo\" )",
    "\tcall OB.GetCode(getCurrentDirectory(),sFlag)",
    "End Function",
    "</script>",
    "<script language=\"Javascript\">",
    "function getCurrentDirectory()",
    "{",
    "\tvar dirTxt = sPath;",
    "\treturn dirTxt;",
    "} ",
    "function init()",
    "{ ",
    "\tvar sContent=external.menuArguments.document.documentElement.innerHTML;   ",
    "\tclipboardData.setData(\"Text\",sContent);  ",
    "\tShowInfo();",
    "}",
    "</script>",
    "</head>",
    "<body onLoad=\"init()\">",
    "读取中...",
    "</body>",
    "</html>",
};

bool gbkHolds(QChar c)
{
    // A character that GBK cannot hold does not come back the same from the round trip.
    return Text::fromGbk(Text::toGbk(QString(c))) == QString(c);
}

} // namespace plug_detail

QString PlugPageTemplate()
{
    QStringList lines;
    for (const char *line : plug_detail::TemplateLines)
        lines << QString::fromUtf8(line);
    // The lines are joined with CRLF, with none after the last.
    return lines.join(QStringLiteral("\r\n"));
}

QString PlugFolderLiteral(const QString &appDir)
{
    const QString folder = QDir::toNativeSeparators(appDir) + QDir::separator();
    QString literal = QStringLiteral("\"");
    for (const QChar c : folder) {
        // A bare backslash would start an escape, and a bare quote would end the string.
        if (c == u'\\' || c == u'"')
            literal += u'\\' + QString(c);
        else if (c.unicode() < 0x20 || c == u'<' || c == u'>' || c.unicode() == 0x2028 ||
                 c.unicode() == 0x2029 || c.isSurrogate() || !plug_detail::gbkHolds(c))
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            literal += c;
    }
    return literal + u'"';
}

QByteArray PlugPage(const QString &appDir, int flag)
{
    // The flag goes in first, so a folder name holding "sFlag" is never rewritten.
    QString page = PlugPageTemplate();
    page.replace(QStringLiteral("sFlag"), QString::number(flag));
    page.replace(QStringLiteral("sPath"), PlugFolderLiteral(appDir));
    return Text::toGbk(page);
}

namespace plug_detail {

// Writing and removing both walk this table, so a page added here is also removed on uninstalling.
// The flags match those of the bookmarklets in the dialog: 1 for the express slip, 0 for the
// order.
const struct
{
    const char *name;
    int flag;
} Pages[] = {{"ExpressPrint.htm", 1}, {"Quilldesk.htm", 0}};

QString pagePath(const QString &appDir, const char *name)
{
    return QDir(appDir).filePath(QString::fromLatin1(name));
}

} // namespace plug_detail

void WritePlugPages(const QString &appDir)
{
    for (const auto &page : plug_detail::Pages) {
        QFile file(plug_detail::pagePath(appDir, page.name));
        // An existing page is overwritten, so installing again after the program folder has moved
        // brings the path inside it up to date.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(PlugPage(appDir, page.flag));
    }
}

// A page that is not there is passed over, so removing twice is no error. One that exists but
// cannot be deleted throws, which ends the loop and reaches the handler in suiButton2Click.
void RemovePlugPages(const QString &appDir)
{
    for (const auto &page : plug_detail::Pages) {
        const QString path = plug_detail::pagePath(appDir, page.name);
        if (QFile::exists(path) && !QFile::remove(path))
            throw std::runtime_error("cannot remove " + path.toStdString());
    }
}

TForm_Plug::TForm_Plug(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_Plug"));
    setWindowTitle(QStringLiteral("插件管理"));

    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    // Without this the label would not paint the background colour that showState puts in its
    // palette.
    Label7->setAutoFillBackground(true);

    auto *about = new QGroupBox(QStringLiteral("说明"), this);
    auto *aboutLayout = new QVBoxLayout(about);
    // What is installed here: browsers on this desktop have no context-menu extensions, so
    // the way in is a link handler and two bookmarklets.
    auto *explanation = new QLabel(
        QStringLiteral("“安装”把本程序登记为浏览器中 %1: 链接的处理程序（桌面文件 %2），"
                       "由它启动订单登记程序 Quilldesk；“卸载”取消这项登记。\n"
                       "再把下面两个书签加入浏览器。在包含了商品和收货地址信息的淘宝订单页面"
                       "点击书签，它复制该页面的内容并打开上述链接：“订单登记-Zorbin”登记订单，"
                       "“打印快递单-Zorbin”打印快递单。")
            .arg(QString::fromLatin1(CompanionUrlScheme),
                 QString::fromLatin1(CompanionDesktopFile)),
        about);
    explanation->setObjectName(QStringLiteral("Explanation"));
    explanation->setWordWrap(true);
    aboutLayout->addWidget(explanation);

    auto *marks = new QGroupBox(QStringLiteral("浏览器书签"), this);
    auto *marksLayout = new QGridLayout(marks);
    const struct
    {
        const char *name;
        int flag;
    } bookmarks[] = {{"订单登记-Zorbin", 0}, {"打印快递单-Zorbin", 1}};
    int row = 0;
    for (const auto &mark : bookmarks) {
        auto *code = new QLineEdit(CompanionBookmarklet(mark.flag), marks);
        // The object names carry the flag, not the row: the first row holds Bookmarklet0 and the
        // second Bookmarklet1.
        code->setObjectName(QStringLiteral("Bookmarklet%1").arg(mark.flag));
        code->setReadOnly(true);
        // Shows the beginning of the long code instead of its end.
        code->setCursorPosition(0);
        auto *copy = new QPushButton(QStringLiteral("复制"), marks);
        copy->setObjectName(QStringLiteral("CopyBookmarklet%1").arg(mark.flag));
        // Reads the text at the click. The captured field and the button belong to the same group
        // box.
        connect(copy, &QPushButton::clicked, this,
                [code] { QApplication::clipboard()->setText(code->text()); });
        marksLayout->addWidget(new QLabel(QString::fromUtf8(mark.name), marks), row, 0);
        marksLayout->addWidget(code, row, 1);
        marksLayout->addWidget(copy, row, 2);
        ++row;
    }
    // After the loop row is 2, so the hint goes under both bookmarklets, across all three columns.
    marksLayout->addWidget(
        new QLabel(QStringLiteral("复制后在浏览器中新建书签，将其粘贴为网址。"), marks), row, 0, 1,
        3);

    Memo1 = new QPlainTextEdit(PlugPageTemplate(), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVisible(false);

    suiButton1 = new QPushButton(QStringLiteral("安装"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("卸载"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    suiButton3 = new QPushButton(QStringLiteral("关闭"), this);
    suiButton3->setObjectName(QStringLiteral("suiButton3"));
    connect(suiButton1, &QPushButton::clicked, this, &TForm_Plug::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TForm_Plug::suiButton2Click);
    connect(suiButton3, &QPushButton::clicked, this, &TForm_Plug::suiButton3Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    buttons->addWidget(suiButton3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label7);
    layout->addWidget(about);
    layout->addWidget(marks);
    layout->addLayout(buttons);
    setFixedWidth(520);
}

void TForm_Plug::showEvent(QShowEvent *event)
{
    // The state is read at each showing and not in the constructor, so a reused dialog does not
    // show an old one.
    QDialog::showEvent(event);
    FormShow();
}

void TForm_Plug::FormShow()
{
    // The same Places goes to the check, the installation and the removal, so all three look at
    // the same locations.
    showState(BrowserLinkInstalled(Places));
}

void TForm_Plug::showState(bool installed)
{
    Label7->setText(installed ? QStringLiteral("状态：已安装") : QStringLiteral("状态：未安装"));
    // Changes one colour in a copy of the label's own palette, which keeps its other colours.
    QPalette palette = Label7->palette();
    palette.setColor(QPalette::Window, installed ? QColor(Qt::green) : QColor(Qt::yellow));
    Label7->setPalette(palette);
}

// Registers the handler first and then writes the pages. A std::exception from either step leads
// to the error message and leaves the label as it was; the next showing reads the real state
// again.
void TForm_Plug::suiButton1Click()
{
    try {
        InstallBrowserLink(QDir(AppDir).filePath(QStringLiteral("quilldesk")), Places);
        WritePlugPages(AppDir);
    } catch (const std::exception &) {
        dialogs().error(QStringLiteral("安装过程出现异常！"));
        return;
    }
    dialogs().info(QStringLiteral("插件安装成功！"));
    showState(true);
}

void TForm_Plug::suiButton2Click()
{
    try {
        UninstallBrowserLink(Places);
        RemovePlugPages(AppDir);
    } catch (const std::exception &) {
        dialogs().error(QStringLiteral("卸载过程出现异常！"));
        return;
    }
    dialogs().info(QStringLiteral("插件卸载成功！"));
    // Set directly, without asking BrowserLinkInstalled again, and reached only when both steps
    // ended without an exception.
    showState(false);
}

void TForm_Plug::suiButton3Click()
{
    close();
}
