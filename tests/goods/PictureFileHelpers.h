#pragma once

#include "core/AppGlobals.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

// Picture files for the picture tests: real images written by Qt, grown to an exact size
// where a test needs one (readers ignore what follows the image's end).
namespace picturefilehelpers {

// Writes a small image of `format` ("PNG", "JPG", "BMP", ...) to `path`; with `size` above 0
// zero bytes are added until the file has exactly that many bytes. Answers the path.
inline QString writePicture(const QString &path, const char *format = "PNG", qint64 size = 0,
                            int side = 40)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path, format);
    if (size > 0) {
        QFile file(path);
        if (file.open(QIODevice::Append) && file.size() < size)
            file.write(QByteArray(size - file.size(), '\0'));
    }
    return path;
}

// A PNG picture inside the program's picture folder, named `name`, of `size` bytes when set.
inline QString writeFolderPicture(const QString &name, qint64 size = 0)
{
    return writePicture(QDir(QDir(AppDir).filePath(QStringLiteral("PIC"))).filePath(name), "PNG",
                        size);
}

inline void writeText(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// The files of the picture folder but its page, sorted.
inline QStringList folderFiles()
{
    QStringList files = QDir(QDir(AppDir).filePath(QStringLiteral("PIC")))
                            .entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    files.removeAll(QStringLiteral("ShowPic.htm"));
    return files;
}

} // namespace picturefilehelpers
