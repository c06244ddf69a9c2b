#pragma once

#include <QAbstractFileIconProvider>
#include <QIcon>

// Icons and kinds of the files a file dialog lists, told by their names alone. Qt's own provider
// reads the start of every file it cannot tell by name; on the program folder it would so open
// and close the data files under SQLite, dropping its locks (see platform/db/LiveFiles.h).
// Made in the GUI thread; answers from any thread.
class NameOnlyFileIcons : public QAbstractFileIconProvider
{
public:
    NameOnlyFileIcons();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

    // The kind a file list shows: "文件夹", "DB 文件" (its suffix in capitals), or "文件".
    static QString kindOf(const QFileInfo &info);

private:
    QIcon m_folder;
    QIcon m_file;
};
