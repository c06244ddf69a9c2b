/*
 * Shows the pictures of one goods, one at a time, with buttons to step through them. The rows of
 * zt_Pic_Path are held in m_pictures and m_current points into them, or is -1 when there are none.
 * To show a picture, its PicIndex is resolved to a checked file path, a small HTML page is written
 * around that path, and the text browser loads the page. The caption is then built from the same
 * row and file.
 */
#include "catalogue/PicturePane.h"

#include "catalogue/GoodsPictures.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlRecord>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

PicturePane::PicturePane(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Clicks on links in the page are ignored; the browser moves only through navigate().
    WebBrowser1->setOpenLinks(false);

    auto makeButton = [this](const QString &text, const QString &tip, const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        return button;
    };
    NavFirst = makeButton(QStringLiteral("|◀"), QStringLiteral("第一张"), "NavFirst");
    NavPrior = makeButton(QStringLiteral("◀"), QStringLiteral("上一张"), "NavPrior");
    NavNext = makeButton(QStringLiteral("▶"), QStringLiteral("下一张"), "NavNext");
    NavLast = makeButton(QStringLiteral("▶|"), QStringLiteral("最后一张"), "NavLast");
    PictureLabel = new QLabel(this);
    PictureLabel->setObjectName(QStringLiteral("PictureLabel"));
    QPalette grey = PictureLabel->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    PictureLabel->setPalette(grey);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *button : {NavFirst, NavPrior, NavNext, NavLast})
        bar->addWidget(button);
    bar->addWidget(PictureLabel, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1, 1);
    layout->addLayout(bar);

    connect(NavFirst, &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(NavPrior, &QToolButton::clicked, this, [this] { moveTo(m_current - 1); });
    connect(NavNext, &QToolButton::clicked, this, [this] { moveTo(m_current + 1); });
    connect(NavLast, &QToolButton::clicked, this, [this] { moveTo(pictureCount() - 1); });
}

void PicturePane::LoadGoodsPictures(const QString &goodsNo)
{
    // Emptied first, because ShowCurrentPicture() returns without touching the view when there is
    // no usable file; the previous goods' picture would otherwise stay.
    ClearPictureView();
    PictureLabel->clear();
    // RecID gives the pictures a fixed order, so positions in the caption stay the same from load
    // to load.
    m_pictures = Db::select(MainConnStr,
                            QStringLiteral("SELECT * FROM zt_Pic_Path WHERE GoodsNO = ? "
                                           "ORDER BY RecID"),
                            {goodsNo});
    m_current = m_pictures.isEmpty() ? -1 : 0;
    ShowCurrentPicture();
}

void PicturePane::ShowCurrentPicture()
{
    const QString picture = currentPicturePath();
    // Empty covers several cases: no current row, a name refused by the options, or a file that is
    // missing or no image.
    if (picture.isEmpty())
        return;
    ShowPictureFile(picture);
    showCaption(picture);
}

void PicturePane::ShowPictureFile(const QString &path)
{
    const QString page = WritePicturePage(
        QDir(AppDir).filePath(m_options.templateName),
        QDir(QDir(AppDir).filePath(m_options.pageFolder)).filePath(QStringLiteral("ShowPic.htm")),
        path);
    navigate(QUrl::fromLocalFile(page).toString(), page);
}

void PicturePane::ClearPictureView()
{
    navigate(QStringLiteral("about:blank"), QString());
}

void PicturePane::appendPicture(const QSqlRecord &row)
{
    m_pictures.append(row);
    // The new row becomes the current one, but nothing is drawn here; ShowCurrentPicture() does
    // that.
    m_current = pictureCount() - 1;
}

void PicturePane::removeCurrentPicture()
{
    if (m_current < 0 || m_current >= pictureCount())
        return;
    m_pictures.removeAt(m_current);
    // The next picture moves up into the freed index. Removing the last of three gives min(2, 1) =
    // 1, the new last one; removing the only picture gives min(0, -1) = -1, which means none.
    m_current = qMin(m_current, pictureCount() - 1);
    const QString picture = currentPicturePath();
    if (!picture.isEmpty())
        showCaption(picture);
}

void PicturePane::showCaption(const QString &picture)
{
    // m_current must be a valid index here. Both callers ensure it by first getting a non-empty
    // path from currentPicturePath(). The caption counts from 1, so index 1 of three reads "2/3张".
    PictureLabel->setText(PictureCaption(m_current + 1, pictureCount(), GetFileSizeKB(picture),
                                         m_options.withStatus,
                                         m_pictures.at(m_current).value("Status").toString()));
}

void PicturePane::moveTo(int index)
{
    index = qBound(0, index, pictureCount() - 1);
    // A step beyond either end is clamped back to the current picture and stops here: "next" on
    // the last of three turns 3 into 2, and no page is rewritten.
    if (pictureCount() == 0 || index == m_current)
        return;
    m_current = index;
    ShowCurrentPicture();
}

QString PicturePane::currentPicturePath() const
{
    if (m_current < 0 || m_current >= pictureCount())
        return QString();
    const QString picIndex = m_pictures.at(m_current).value("PicIndex").toString();
    // With bareNamesOnly, a name with a folder part is refused even when it stays inside the
    // picture folder, which PictureFilePath() alone would accept.
    if (m_options.bareNamesOnly && !IsBarePictureName(picIndex))
        return QString();
    return PictureFilePath(picIndex);
}

QSqlRecord PicturePane::currentPicture() const
{
    // An empty record stands for no current picture. A row whose file cannot be shown is still
    // returned.
    if (m_current < 0 || m_current >= pictureCount())
        return QSqlRecord();
    return m_pictures.at(m_current);
}

void PicturePane::navigate(const QString &address, const QString &pageFile)
{
    // Keeps the address meant to be on view, "about:blank" included, since clearing the browser
    // below does not set a source.
    m_address = address;
    if (pageFile.isEmpty()) {
        WebBrowser1->clear();
        return;
    }
    // The page is read afresh: it is rewritten under the same name for every picture.
    const QUrl url = QUrl::fromLocalFile(pageFile);
    if (WebBrowser1->source() == url)
        WebBrowser1->reload();
    else
        WebBrowser1->setSource(url);
}
