#include "intake/api/ErrorFolder.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/text/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace errorfolder_detail {

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// Writes the file whole (a new file or none at all) and leaves it to its owner.
bool writeOwnerOnly(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    QFile::setPermissions(path, OwnerOnly);
    return true;
}

// Sets one value of an INI file as the system's profile writer does: a section or key is found
// whatever its letter case; a known key takes the new value in its line, a new key goes after
// the last entry of its section, a new section at the end of the file. Lines end in CR LF. Our
// own writer, since QSettings would escape keys and values.
bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value, QString *error)
{
    QStringList lines;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = existing.errorString();
            return false;
        }
        lines = QString::fromUtf8(existing.readAll()).split(u'\n');
        existing.close();
        for (QString &line : lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }

    const QString entry = key + u'=' + value;
    const QString header = u'[' + section + u']';
    qsizetype sectionLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(header, Qt::CaseInsensitive) == 0) {
            sectionLine = i;
            break;
        }
    }
    if (sectionLine < 0) {
        lines << header << entry;
    } else {
        qsizetype lastEntry = sectionLine;
        bool replaced = false;
        for (qsizetype i = sectionLine + 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.startsWith(u'['))
                break;
            if (line.isEmpty())
                continue;
            lastEntry = i;
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            lines.insert(lastEntry + 1, entry);
    }
    return writeOwnerOnly(
        path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error);
}

} // namespace errorfolder_detail

KeptReply KeepMismatchedReply(const QString &tid, const QString &suffix, const QByteArray &reply,
                              const QString &summary, const QDateTime &moment)
{
    namespace d = errorfolder_detail;
    KeptReply kept;
    if (!Text::isAsciiDigits(tid)) {
        kept.problem = QStringLiteral("订单号不是数字，返回内容未保存：") + tid;
        return kept;
    }

    const QDir programDir(AppDir);
    const QString folder = programDir.filePath(QStringLiteral("Error"));
    if (!QDir(folder).exists()) {
        if (!programDir.mkpath(QStringLiteral("Error"))) {
            kept.problem = QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(folder);
            return kept;
        }
        QFile::setPermissions(folder, d::OwnerOnly | QFile::ExeOwner);
    }

    const QDir errorDir(folder);
    const QString file = errorDir.filePath(tid + suffix + QStringLiteral(".xml"));
    QString error;
    if (!d::writeOwnerOnly(file, reply, &error)) {
        kept.problem = QStringLiteral("返回内容未能保存：") + QDir::toNativeSeparators(file) +
                       QStringLiteral("，") + error;
        return kept;
    }
    kept.file = file;
    const QString ini = errorDir.filePath(QStringLiteral("Error.ini"));
    if (!d::writeIniValue(ini, Clock::dateTimeText(moment), tid + suffix, summary, &error))
        kept.problem = QStringLiteral("返回内容未能记入：") + QDir::toNativeSeparators(ini) +
                       QStringLiteral("，") + error;
    return kept;
}
