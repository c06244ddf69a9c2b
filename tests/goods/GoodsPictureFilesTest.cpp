/*
 * Tests the import and deletion of goods pictures, where a file in the PIC folder and a row in
 * zt_Pic_Path have to stay in step. Source files are written beside the program folder, imported,
 * and then both the folder and the table are checked. A refused or failed import must leave
 * neither a copy nor a row. Deletion removes the row in each tested case, but the file only when
 * the stored name is a plain one inside PIC.
 */
#include "PictureFileHelpers.h"

#include "core/AppGlobals.h"
#include "goods/GoodsPictureFiles.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using picturefilehelpers::folderFiles;
using picturefilehelpers::writePicture;
using picturefilehelpers::writeText;
using Outcome = PictureImportResult::Outcome;

class GoodsPictureFilesTest : public ::testing::Test
{
protected:
    // The path climbs out of the program folder, so a chosen file cannot be mistaken for a copy
    // made by the import.
    QString outside(const QString &name) const
    {
        return QDir(folder.path()).filePath("../chosen/" + name);
    }

    static qint64 pictureRows() { return rows::countRows("zt_Pic_Path"); }

    TestProgramFolder folder;
};

TEST_F(GoodsPictureFilesTest, OnlyANumberHeldByOneGoodsTakesPictures)
{
    rows::goods("P001").add();
    rows::goods("D1").add();
    rows::goods("d1").add(); // numbers compare without regard to letter case
    // D1 and d1 are two rows that count as one number, hence the duplicate. The quoted text would
    // match every goods row if it were pasted into the SQL, giving DuplicateNumber; as a plain
    // value it matches none and is Ok.
    const struct
    {
        const char *number;
        PictureNumberCheck check;
    } cases[] = {
        {"P001", PictureNumberCheck::Ok},
        {"NEW", PictureNumberCheck::Ok}, // a goods not stored (yet) is no duplicate
        {"", PictureNumberCheck::EmptyNumber},
        {"D1", PictureNumberCheck::DuplicateNumber},
        {"x' OR '1'='1", PictureNumberCheck::Ok},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckPictureNumber(QString::fromUtf8(c.number)), c.check) << c.number;
}

TEST_F(GoodsPictureFilesTest, ImportCopiesUnderANewNameKeepingTheExtensionsCase)
{
    ASSERT_FALSE(QFileInfo::exists(folder.filePath("PIC"))) << "the folder is made on demand";
    const QString source = writePicture(outside("photo.JPG"), "JPG");
    // The spaces around the number are trimmed before it is stored, as the row read back below
    // shows. No goods row exists here, so the import does not depend on one.
    const PictureImportResult result = ImportGoodsPicture(" P001 ", source);
    ASSERT_EQ(result.outcome, Outcome::Imported) << result.error.toStdString();
    EXPECT_TRUE(result.picIndex.endsWith(".JPG"));
    EXPECT_EQ(result.picIndex.size(), 13 + 1 + 4) << "13 random characters, a counter, .JPG";
    EXPECT_EQ(folderFiles(), QStringList{result.picIndex});
    EXPECT_EQ(QFileInfo(result.path).size(), QFileInfo(source).size());
    EXPECT_TRUE(QFileInfo::exists(source)) << "the chosen file stays";

    // The row is found through the returned recId, which ties the result, the stored name and the
    // copied file together.
    const QSqlRecord row = rows::record("zt_Pic_Path", "RecID", result.recId);
    EXPECT_EQ(row.value("GoodsNO").toString(), "P001");
    EXPECT_EQ(row.value("PicIndex").toString(), result.picIndex);
    EXPECT_TRUE(row.value("Title").toString().isEmpty());

    // A second import gets a name of its own.
    const PictureImportResult again = ImportGoodsPicture("P001", source);
    ASSERT_EQ(again.outcome, Outcome::Imported);
    EXPECT_NE(again.picIndex, result.picIndex);
    EXPECT_EQ(pictureRows(), 2);
}

TEST_F(GoodsPictureFilesTest, SizeAndTypeDecideWhatIsImported)
{
    writeText(outside("notes.jpg"), "not a picture at all");
    // Qt reads GIF files but does not write them: the smallest one, byte by byte.
    writeText(outside("small.gif"),
              QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c0000"
                                  "0000010001000002024401003b"));
    // The explicit length of 4 is needed because the bytes include zeros; without it the
    // QByteArray would end at the first one.
    writeText(outside("drawing.emf"), QByteArray("\x01\x00\x00\x00", 4) + QByteArray(80, 'x'));
    // The limit works on size divided by 1024 and rounded down: 513023 bytes give 500 and pass,
    // while 513024 give exactly 501 and are refused. Both the extension and the content must say
    // picture, so a PNG named .txt fails just as text named .jpg does.
    const struct
    {
        const char *name;
        const char *format; // empty: the file is written above
        qint64 size;
        Outcome outcome;
    } cases[] = {
        {"exact.png", "PNG", 512000, Outcome::Imported}, // 500K
        {"upper.png", "PNG", 513023, Outcome::Imported}, // still 500K in whole kilobytes
        {"over.png", "PNG", 513024, Outcome::TooLarge},  // 501K
        {"large.png", "PNG", 520000, Outcome::TooLarge},
        {"small.bmp", "BMP", 0, Outcome::Imported},
        {"small.gif", "", 0, Outcome::Imported},
        {"small.ico", "ICO", 0, Outcome::Imported},
        {"small.jpeg", "JPEG", 0, Outcome::Imported},
        {"picture.txt", "PNG", 0, Outcome::NotAPicture}, // a picture, but not by its name
        {"notes.jpg", "", 0, Outcome::NotAPicture},      // the name, but no picture
        {"drawing.emf", "", 0, Outcome::NotAPicture},    // metafiles are left out
        {"gone.png", nullptr, 0, Outcome::SourceMissing},
    };
    for (const auto &c : cases) {
        const QString source = outside(QString::fromUtf8(c.name));
        // The null test has to come first, since gone.png has no format to look at. That file is
        // written nowhere, which is what leads to SourceMissing.
        if (c.format && *c.format)
            writePicture(source, c.format, c.size);
        // Imported pictures pile up from case to case, so each case compares with the counts taken
        // just before it rather than with fixed totals.
        const qint64 rowsBefore = pictureRows();
        const int filesBefore = int(folderFiles().size());
        const PictureImportResult result = ImportGoodsPicture("P001", source);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        const int added = c.outcome == Outcome::Imported ? 1 : 0;
        EXPECT_EQ(pictureRows(), rowsBefore + added) << c.name;
        EXPECT_EQ(folderFiles().size(), filesBefore + added) << c.name;
    }
    // The messages of the refusals.
    PictureImportResult refused;
    // A missing source gives no text at all, while a failure shows the error detail after a fixed
    // lead-in.
    refused.outcome = Outcome::TooLarge;
    EXPECT_EQ(PictureImportMessage(refused), "图片文件不能大于500K");
    refused.outcome = Outcome::SourceMissing;
    EXPECT_TRUE(PictureImportMessage(refused).isEmpty());
    refused.outcome = Outcome::Failed;
    refused.error = "磁盘已满";
    EXPECT_EQ(PictureImportMessage(refused), "图片导入失败：磁盘已满");
}

TEST_F(GoodsPictureFilesTest, AFolderThatCannotBeMadeTakesNoPicture)
{
    const QString source = writePicture(outside("photo.png"));

    // The picture folder cannot be made: a file stands in its place.
    writeText(folder.filePath("PIC"), "in the way");
    const PictureImportResult result = ImportGoodsPicture("P001", source);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(pictureRows(), 0);
}

TEST_F(GoodsPictureFilesTest, AReadOnlyFolderTakesNoPicture)
{
    const QString source = writePicture(outside("photo.png"));
    QDir().mkpath(folder.filePath("PIC"));
    QFile::setPermissions(folder.filePath("PIC"), QFile::ReadOwner | QFile::ExeOwner);
    // Some users, such as root on Unix, can write despite the permissions. The probe finds that
    // out by trying, and is removed at once so that it does not count as a picture.
    const bool writable = QFile(folder.filePath("PIC/probe")).open(QIODevice::WriteOnly);
    QFile::remove(folder.filePath("PIC/probe"));
    const PictureImportResult result = ImportGoodsPicture("P001", source);
    // Write permission comes back before the skip and the checks, because GTEST_SKIP leaves the
    // function and would otherwise leave the folder read-only.
    QFile::setPermissions(folder.filePath("PIC"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable)
        GTEST_SKIP() << "permissions do not apply to this user";
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(pictureRows(), 0);
    EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(GoodsPictureFilesTest, AFailedRowTakesItsCopyAway)
{
    const QString source = writePicture(outside("photo.png"));
    // The trigger lets the copying succeed and then refuses the row, so the import has to remove
    // the file it has just made. The trigger's own text must also reach the caller in the error.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse BEFORE INSERT ON zt_Pic_Path "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const PictureImportResult result = ImportGoodsPicture("P001", source);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.error.contains("refused")) << result.error.toStdString();
    EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(GoodsPictureFilesTest, DeletionTouchesOnlyPlainNamesOfThePictureFolder)
{
    picturefilehelpers::writeFolderPicture("a.png");
    picturefilehelpers::writeFolderPicture("sub/b.png");
    writePicture(folder.filePath("outside.png"));
    // Names that climb out of PIC or lead into a subfolder lose their row but keep their file. A
    // name with no file behind it is no error, and its row goes as well.
    const struct
    {
        const char *picIndex;
        const char *file; // relative to the program folder
        bool fileGoes;
    } cases[] = {
        {"a.png", "PIC/a.png", true},          {"missing.png", "", false},
        {"../db23.db", "db23.db", false},      {"../outside.png", "outside.png", false},
        {"sub/b.png", "PIC/sub/b.png", false},
    };
    for (const auto &c : cases) {
        const qint64 recId = rows::picture("P001", QString::fromUtf8(c.picIndex));
        DeleteGoodsPicture(recId, QString::fromUtf8(c.picIndex));
        // A row that is gone comes back as a record without fields, so testing for the RecID field
        // tells whether it still exists.
        EXPECT_FALSE(rows::record("zt_Pic_Path", "RecID", recId).contains("RecID"))
            << "the row goes: " << c.picIndex;
        // An empty file entry means there is nothing on disk to check, as for missing.png.
        if (*c.file)
            EXPECT_EQ(QFileInfo::exists(folder.filePath(QString::fromUtf8(c.file))), !c.fileGoes)
                << c.picIndex;
    }
    EXPECT_EQ(pictureRows(), 0);
    // One of the names above pointed at a database file, so a query that still runs shows the
    // database is usable after the deletions.
    EXPECT_NO_THROW(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Goods"));
}

} // namespace
