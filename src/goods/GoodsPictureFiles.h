#pragma once

#include <QString>

// The picture commands of the goods catalogue without the window: which goods may get
// pictures, importing a picture file into the picture folder with its zt_Pic_Path row, and
// deleting one. Rows are written on MainConnStr with their values bound.

enum class PictureNumberCheck {
    Ok,
    EmptyNumber,     // "编号不能为空！"
    DuplicateNumber, // "商品编号重复！": two goods rows or more hold the number
};
PictureNumberCheck CheckPictureNumber(const QString &goodsNo);

// The file choice of an import: the picture types the program can show.
QString GoodsPictureFileFilter();

// The largest picture accepted, in whole kilobytes (the remainder of a kilobyte is dropped).
inline constexpr int MaxPictureSizeKB = 500;

struct PictureImportResult
{
    enum class Outcome {
        Imported,
        SourceMissing, // the chosen file is not there: nothing to say
        TooLarge,      // "图片文件不能大于500K"
        NotAPicture,   // not a jpg, jpeg, bmp, png, gif or ico file that reads as an image
        Failed,        // the copy or the row failed; `error` says why
    };
    Outcome outcome = Outcome::Failed;
    qint64 recId = 0; // the new zt_Pic_Path row
    QString picIndex; // its file name in the picture folder
    QString path;     // the picture's full path
    QString error;
};

// Copies `sourceFile` into the picture folder (made when missing) under NewUniqueId followed
// by the file's own extension, letter case kept, and adds the row of `goodsNo` (trimmed) only
// once the copy is there with the source's size and reads as an image. A failure leaves
// neither a row nor a stray file.
PictureImportResult ImportGoodsPicture(const QString &goodsNo, const QString &sourceFile);

// Deletes the picture row `recId` and its file `picIndex`, when that is a plain file name of
// a picture in the picture folder; any other name leaves every file alone. A file that cannot
// be removed keeps the row too, and throws.
void DeleteGoodsPicture(qint64 recId, const QString &picIndex);

// The messages of the import.
QString PictureImportMessage(const PictureImportResult &result);
