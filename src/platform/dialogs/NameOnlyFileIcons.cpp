/*
 * Serves two style icons, fetched once in the constructor, and a kind text made from the file's
 * suffix; it never opens a file.
 */
#include "platform/dialogs/NameOnlyFileIcons.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

NameOnlyFileIcons::NameOnlyFileIcons()
    : m_folder(QApplication::style()->standardIcon(QStyle::SP_DirIcon))
    , m_file(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
{}

QIcon NameOnlyFileIcons::icon(IconType type) const
{
    return type == File ? m_file : m_folder;
}

QIcon NameOnlyFileIcons::icon(const QFileInfo &info) const
{
    return info.isDir() ? m_folder : m_file;
}

QString NameOnlyFileIcons::type(const QFileInfo &info) const
{
    return kindOf(info);
}

QString NameOnlyFileIcons::kindOf(const QFileInfo &info)
{
    if (info.isDir())
        return QStringLiteral("文件夹");
    // Only the part after the last dot counts: "a.tar.gz" gives "GZ 文件".
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
}
