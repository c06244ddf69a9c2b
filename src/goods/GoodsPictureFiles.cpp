/*
 * Imports picture files for goods into the picture folder and removes them again, keeping each
 * file and its zt_Pic_Path row in step. An import checks the source, copies it under a fresh name,
 * checks the copy and adds the row last, so no row is written for a file that failed to arrive. A
 * deletion removes the row inside a transaction that is committed once the file is gone. Refused
 * imports come back as a result that PictureImportMessage turns into text, while a failed deletion
 * throws.
 */
#include "goods/GoodsPictureFiles.h"

#include "catalogue/GoodsPictures.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/LiveFiles.h"
#include "platform/text/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace goodspicturefiles_detail {

const QStringList ImportTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                 QStringLiteral("bmp"), QStringLiteral("png"),
                                 QStringLiteral("gif"), QStringLiteral("ico")};

bool readsAsImage(const QString &path)
{
    QImageReader reader(path);
    // canRead() tells whether the data seems to be a supported image without decoding all of it,
    // so the import compares file sizes as well to catch a cut-off copy.
    return reader.canRead();
}

PictureImportResult failed(const QString &error)
{
    PictureImportResult result;
    result.outcome = PictureImportResult::Outcome::Failed;
    result.error = error;
    return result;
}

PictureImportResult outcome(PictureImportResult::Outcome value)
{
    PictureImportResult result;
    result.outcome = value;
    return result;
}

} // namespace goodspicturefiles_detail

PictureNumberCheck CheckPictureNumber(const QString &goodsNo)
{
    if (goodsNo.isEmpty())
        return PictureNumberCheck::EmptyNumber;
    const int holders =
        Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Goods WHERE GoodsNO = ?"),
                   {goodsNo})
            .toInt();
    return holders >= 2 ? PictureNumberCheck::DuplicateNumber : PictureNumberCheck::Ok;
}

QString GoodsPictureFileFilter()
{
    // These endings repeat ImportTypes, and a new type has to be added in both places.
    return QStringLiteral("All (*.jpg *.jpeg *.bmp *.png *.gif *.ico);;"
                          "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
                          "Bitmaps (*.bmp);;PNG Image File (*.png);;Giffiles (*.gif);;"
                          "Icons (*.ico)");
}

PictureImportResult ImportGoodsPicture(const QString &goodsNo, const QString &sourceFile)
{
    using namespace goodspicturefiles_detail;
    using Outcome = PictureImportResult::Outcome;
    const QFileInfo source(sourceFile);
    if (sourceFile.isEmpty() || !source.isFile())
        return outcome(Outcome::SourceMissing);
    // Never read beside SQLite, whatever the name (a link named as a picture).
    if (Db::isLiveDataFile(sourceFile))
        return failed(Db::liveDataFileMessage(sourceFile));
    // The size comes in whole kilobytes, so 500.9 KB counts as 500 and passes, while 501 KB is
    // refused.
    if (GetFileSizeKB(sourceFile) > MaxPictureSizeKB)
        return outcome(Outcome::TooLarge);
    if (!ImportTypes.contains(source.suffix().toLower()) || !readsAsImage(sourceFile))
        return outcome(Outcome::NotAPicture);

    const QString folder = PictureFolder();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return failed(QStringLiteral("图片文件夹不能建立：") + QDir::toNativeSeparators(folder));
    const QString name = NewUniqueId() + u'.' + source.suffix();
    const QString target = QDir(folder).filePath(name);
    // QFile::copy() does not overwrite, so a leftover file of that name has to go first.
    QFile::remove(target);
    QFile copy(sourceFile);
    if (!copy.copy(target)) {
        QFile::remove(target);
        return failed(copy.errorString());
    }
    // Only a copy that is whole and still a picture gets its row.
    if (QFileInfo(target).size() != source.size() || !readsAsImage(target)) {
        QFile::remove(target);
        return failed(QStringLiteral("复制的图片文件不完整"));
    }

    PictureImportResult result;
    try {
        result.recId = Db::insertRow(
            MainConnStr, QStringLiteral("zt_Pic_Path"),
            {{QStringLiteral("GoodsNO"), Text::trim(goodsNo)}, {QStringLiteral("PicIndex"), name}});
    } catch (const std::exception &e) {
        // The file is already in place when the insert throws, so it is taken away again before
        // the error is reported.
        QFile::remove(target);
        return failed(QString::fromUtf8(e.what()));
    }
    result.outcome = Outcome::Imported;
    result.picIndex = name;
    result.path = target;
    return result;
}

void DeleteGoodsPicture(qint64 recId, const QString &picIndex)
{
    Db::Transaction tx(MainConnStr);
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Pic_Path WHERE RecID = ?"), {recId});
    const QString path = IsBarePictureName(picIndex) ? PictureFilePath(picIndex) : QString();
    if (!path.isEmpty()) {
        QFile file(path);
        // A removed file cannot be rolled back, so it goes after the row delete has succeeded;
        // throwing here skips the commit and the row stays.
        if (!file.remove())
            throw std::runtime_error(
                (QStringLiteral("图片文件不能删除：") + file.errorString()).toStdString());
    }
    tx.commit();
}

QString PictureImportMessage(const PictureImportResult &result)
{
    using Outcome = PictureImportResult::Outcome;
    switch (result.outcome) {
    case Outcome::Imported:
    case Outcome::SourceMissing:
        return QString();
    case Outcome::TooLarge:
        // The limit is written out in this text, so a change of MaxPictureSizeKB has to be carried
        // here by hand.
        return QStringLiteral("图片文件不能大于500K");
    case Outcome::NotAPicture:
        return QStringLiteral("只能导入jpg、jpeg、bmp、png、gif或ico格式的图片文件！");
    case Outcome::Failed:
        return QStringLiteral("图片导入失败：") + result.error;
    }
    return QString();
}
