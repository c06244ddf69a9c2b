#include "catalogue/GoodsPictures.h"

#include "core/AppGlobals.h"
#include "core/FolderEntries.h"
#include "core/TextHelpers.h"
#include "platform/db/LiveFiles.h"
#include "platform/text/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUrl>

namespace goodspictures_detail {

const QString PlainPage = QStringLiteral(
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    "</head><body><center><img src=\"PIC_Path\"></center></body></html>");

} // namespace goodspictures_detail

QString PictureFolder()
{
    return QDir(AppDir).filePath(QStringLiteral("PIC"));
}

QString PictureFilePath(const QString &picIndex)
{
    if (picIndex.isEmpty())
        return QString();
    const QString folder = QFileInfo(PictureFolder()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    // The name comes from the data: it must not lead out of the picture folder. Its letter case
    // need not be the file's.
    const QFileInfo file(EntryIgnoringCase(QDir(folder), picIndex, QDir::Files));
    const QString path = file.canonicalFilePath();
    if (path.isEmpty() || !file.isFile() || !path.startsWith(folder + u'/'))
        return QString();
    // Telling the image format opens the file: never a data file in use (a link to one).
    if (Db::isLiveDataFile(path) || QImageReader::imageFormat(path).isEmpty())
        return QString();
    return path;
}

bool IsBarePictureName(const QString &picIndex)
{
    return !picIndex.isEmpty() && picIndex != u'.' && picIndex != QStringLiteral("..") &&
           !picIndex.contains(u'/') && !picIndex.contains(u'\\');
}

QString WritePicturePage(const QString &templateFile, const QString &pageFile,
                         const QString &picturePath)
{
    QString page = goodspictures_detail::PlainPage;
    QFile source(templateFile);
    if (source.open(QIODevice::ReadOnly))
        page = QString::fromUtf8(source.readAll());
    // The address goes into an HTML attribute: encoded, then escaped.
    const QString address =
        QUrl::fromLocalFile(picturePath).toString(QUrl::FullyEncoded).toHtmlEscaped();
    page = Text::trim(ReplaceAllText(page, QStringLiteral("PIC_Path"), address));

    QDir().mkpath(QFileInfo(pageFile).absolutePath());
    QSaveFile out(pageFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(page.toUtf8());
        out.commit();
    }
    return pageFile;
}

QString PictureCaption(int position, int count, int sizeKB, bool withStatus, const QString &status)
{
    QString caption = QString::number(position) + u'/' + QString::number(count) +
                      QStringLiteral("张；大小：") + QString::number(sizeKB) + u'K';
    if (withStatus)
        caption += QStringLiteral("；状态：") + status;
    return caption;
}
