/*
 * Shows a local HTML page whose links start commands of the main window. loadPage turns the style
 * into a file through the Interface table and gives it to the browser; the resulting sourceChanged
 * runs refreshLinks, which greys the links whose commands are not ready. A click arrives in
 * CppWebBrowser1BeforeNavigate2, which scrolls or loads a page and then runs the command found for
 * the fragment. Whatever the browser loads must first pass the folder check in loadResource.
 */
#include "shell/Navigation.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "ui/Guarded.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

// Becomes null by itself when the page it points to is destroyed.
QPointer<TForm_Navigate> Form_Navigate;
QString NavigatePageStyle;

namespace navigation_detail {

const QString StandardStyle = QStringLiteral("标准页面");
const QString BlankStyle = QStringLiteral("空白页面");

struct Anchor
{
    const char *anchor;
    const char *command;
};

// Order matters, since NavigationAnchorCommand takes the first entry contained in the text:
// "#DDSH2" would give N33 through "#DDSH". An anchor that begins with another one has to stand
// before it.
const Anchor Anchors[] = {
    {"#SGXJ", "N21"},     {"#API1", "API1"},  {"#DDSH", "N33"},   {"#FHCK", "N63"},
    {"#Excel", "Excel1"}, {"#DDCX", "N163"},  {"#HPRK", "N46"},   {"#DQKC", "N86"},
    {"#HPCK", "N89"},     {"#KCPD", "N87"},   {"#XSRBB", "N39"},  {"#XSMXZ", "N213"},
    {"#XSHZZ", "N214"},   {"#RKMXZ", "N32"},  {"#CKMXZ", "N128"}, {"#RKHZZ", "N219"},
    {"#CKHZZ", "N221"},   {"#JCKBB", "N174"},
};

// Character-format property of a greyed link: the link's own format, put back once its
// command can run.
constexpr int LinkFormatProperty = QTextFormat::UserProperty + 0x4E4C;

struct LinkRun
{
    int position;
    int length;
    QTextCharFormat format;
};

// The runs of text of `document` that are links to an anchor of the table, or were until
// they were greyed.
QList<LinkRun> anchorRuns(const QTextDocument *document)
{
    QList<LinkRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // A greyed run is no longer an anchor; only the property lets a later refresh find it
            // again. Anchors without a command are returned too, and refreshLinks passes over
            // them.
            if (format.isAnchor() || format.hasProperty(LinkFormatProperty))
                runs.append({fragment.position(), fragment.length(), format});
        }
    }
    return runs;
}

// The file of a local address, made absolute and free of "..", or empty.
QString localFile(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // Cleaning the path first makes the prefix test in insideNavigationFolder meaningful:
    // "navigation/../x.html" becomes "x.html" beside the folder and fails it.
    return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
}

// Tests the path as text, then again with symbolic links resolved. The slash after the folder
// keeps a neighbour such as "navigation2/a.html" from matching. The file is absolute while the
// folder is used as AppDir gives it, so AppDir has to be absolute for a match.
bool insideNavigationFolder(const QString &file)
{
    const QString folder = QDir::cleanPath(NavigationFolder());
    if (file.isEmpty() || !file.startsWith(folder + u'/'))
        return false;
    // A link may not climb out through a symbolic link either.
    const QString real = QFileInfo(file).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so a missing file counts as
    // outside.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    return !real.isEmpty() && !realFolder.isEmpty() && real.startsWith(realFolder + u'/');
}

} // namespace navigation_detail

QString NavigationFolder()
{
    return QDir(AppDir).filePath(QStringLiteral("navigation"));
}

QString NavigationPageFile(const QString &style)
{
    const QString pageName =
        Db::scalar(AuxConnStr,
                   QStringLiteral("SELECT PageName FROM \"Interface\" WHERE StyleName = ?"),
                   {style})
            .toString();
    if (pageName.isEmpty())
        return {};
    // The name from the table is joined unchecked; loadPage puts the result through
    // IsNavigationPage before showing it.
    return QDir(NavigationFolder()).filePath(pageName + QStringLiteral(".html"));
}

bool IsNavigationPage(const QUrl &url)
{
    const QString file = navigation_detail::localFile(url);
    // The ending is compared with exact case, so "a.htm" and "a.HTML" are refused.
    return file.endsWith(QStringLiteral(".html")) &&
           navigation_detail::insideNavigationFolder(file);
}

QString NavigationAnchorCommand(const QString &anchorText)
{
    for (const auto &entry : navigation_detail::Anchors) {
        if (anchorText.contains(QString::fromLatin1(entry.anchor), Qt::CaseSensitive))
            return QString::fromLatin1(entry.command);
    }
    return {};
}

NavigationBrowser::NavigationBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // With this off, a click only emits anchorClicked, and TForm_Navigate decides whether anything
    // is loaded.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant NavigationBrowser::loadResource(int type, const QUrl &name)
{
    // A picture named relative to the page is resolved against the page's address. For the first
    // page there is no source yet, and the address is taken as it is.
    const QUrl resolved = source().isValid() ? source().resolved(name) : name;
    const QString file = navigation_detail::localFile(resolved);
    if (!navigation_detail::insideNavigationFolder(file))
        return {};
    return QTextBrowser::loadResource(type, QUrl::fromLocalFile(file));
}

TForm_Navigate::TForm_Navigate(TForm_main *main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form_Navigate"));
    setWindowTitle(QStringLiteral("功能导航"));
    setMinimumWidth(270);
    CppWebBrowser1 = new NavigationBrowser(this);
    CppWebBrowser1->setObjectName(QStringLiteral("CppWebBrowser1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CppWebBrowser1);
    connect(CppWebBrowser1, &QTextBrowser::anchorClicked, this,
            &TForm_Navigate::CppWebBrowser1BeforeNavigate2);
    connect(CppWebBrowser1, &QTextBrowser::sourceChanged, this, &TForm_Navigate::refreshLinks);
    // Comes after the connections, so that the sourceChanged of the first page already reaches
    // refreshLinks.
    loadPage();
}

void TForm_Navigate::refreshLinks()
{
    if (!m_main)
        return;
    QTextDocument *document = CppWebBrowser1->document();
    const QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
    QTextCursor cursor(document);
    // The runs are collected before any format is changed, because changing formats can split or
    // join the fragments being walked. Their positions stay right, as no text is added or removed.
    for (const navigation_detail::LinkRun &run : navigation_detail::anchorRuns(document)) {
        const bool greyed = run.format.hasProperty(navigation_detail::LinkFormatProperty);
        // The command is looked up from the original link, since a greyed run has lost its
        // address.
        const QTextCharFormat link =
            greyed ? run.format.property(navigation_detail::LinkFormatProperty)
                         .value<QTextFormat>()
                         .toCharFormat()
                   : run.format;
        const QString command = NavigationAnchorCommand(link.anchorHref());
        if (command.isEmpty())
            continue;
        const bool ready = m_main->commandReady(command);
        // Nothing to do when the run already looks right: ready and not greyed, or not ready and
        // greyed. This makes repeated calls harmless to the saved format, which is never
        // overwritten by a grey one.
        if (ready == !greyed)
            continue;
        // For a command that has become ready, the saved link is written back as it was.
        QTextCharFormat format = link;
        if (!ready) {
            format.setAnchor(false);
            format.clearProperty(QTextFormat::AnchorHref);
            format.setForeground(grey);
            format.setFontUnderline(false);
            format.setProperty(navigation_detail::LinkFormatProperty,
                               QVariant::fromValue<QTextFormat>(link));
        }
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        // Replaces the whole format. Merging would leave the grey marker on a restored link.
        cursor.setCharFormat(format);
    }
}

void TForm_Navigate::loadPage()
{
    // The default is written back to the global, whereas an unknown style only falls back to the
    // standard page and stays in the global as it is.
    if (NavigatePageStyle.isEmpty())
        NavigatePageStyle = navigation_detail::StandardStyle;
    const QString style = NavigatePageStyle == navigation_detail::BlankStyle
                              ? navigation_detail::BlankStyle
                              : navigation_detail::StandardStyle;
    RunGuarded([&] {
        const QString file = NavigationPageFile(style);
        if (!file.isEmpty() && IsNavigationPage(QUrl::fromLocalFile(file)))
            CppWebBrowser1->setSource(QUrl::fromLocalFile(file));
    });
}

void TForm_Navigate::CppWebBrowser1BeforeNavigate2(const QUrl &url)
{
    const QUrl current = CppWebBrowser1->source();
    const QUrl target = current.isValid() ? current.resolved(url) : url;
    // Without their fragments the addresses tell whether the link stays on the page. In a.html,
    // "#DDSH" resolves to a.html#DDSH: same page, so it scrolls and then runs N33. A link to
    // b.html#FHCK loads b.html and then runs N63.
    const bool samePage =
        target.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment);
    if (!samePage && !IsNavigationPage(target))
        return;

    if (samePage) {
        if (target.hasFragment())
            CppWebBrowser1->scrollToAnchor(target.fragment());
    } else {
        CppWebBrowser1->setSource(target);
    }
    if (!target.hasFragment())
        return;
    // The table's anchors include the "#", which fragment() leaves out. Full decoding turns
    // percent-encoded characters into plain ones before the comparison.
    const QString command = NavigationAnchorCommand(u'#' + target.fragment(QUrl::FullyDecoded));
    if (!command.isEmpty() && m_main)
        m_main->runMenuCommand(command, this);
}

void TForm_Navigate::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the widget alive. Inside an MDI area the frame has to be
    // minimised, not the page within it.
    event->ignore();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->showMinimized();
    else
        showMinimized();
}

TForm_Navigate *OpenNavigationPage(TForm_main *main)
{
    auto *page = new TForm_Navigate(main);
    // Set before the page is shown, so code that runs during showChild already finds the new page.
    Form_Navigate = page;
    main->showChild(page);
    return page;
}
