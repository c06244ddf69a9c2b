// The picture tab of the goods catalogue window: the pictures of the selected goods, and
// importing, opening and deleting them.

#include "goods/GoodsList.h"

#include "catalogue/PicturePane.h"
#include "core/AppGlobals.h"
#include "goods/GoodsPictureFiles.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/LayoutList.h"

#include <QDesktopServices>
#include <QUrl>

void TForm_GoodsList::LoadGoodsPictures(const QString &goodsNo)
{
    // The pane holds the pictures and the current position; this method and the two after it only
    // pass calls on to it.
    Pictures->LoadGoodsPictures(goodsNo);
}

void TForm_GoodsList::ClearPictureView()
{
    Pictures->ClearPictureView();
}

void TForm_GoodsList::ShowPictureFile(const QString &path)
{
    Pictures->ShowPictureFile(path);
}

bool TForm_GoodsList::CheckPictureGoodsNo(const QString &goodsNo)
{
    // The switch has no default, so a compiler can warn when a new check result is not handled.
    // The return after it treats such a value as a failure.
    switch (CheckPictureNumber(goodsNo)) {
    case PictureNumberCheck::Ok:
        return true;
    case PictureNumberCheck::EmptyNumber:
        dialogs().message(QStringLiteral("编号不能为空！"));
        return false;
    case PictureNumberCheck::DuplicateNumber:
        dialogs().message(QStringLiteral("商品编号重复！"));
        return false;
    }
    return false;
}

void TForm_GoodsList::SpeedButton6Click()
{
    const int row = ListView2->firstSelectedRow();
    if (row < 0)
        return;
    const QString goodsNo = ListView2->hiddenValue(row, QStringLiteral("GoodsNO"));
    // Pictures are tied to a goods by its number, so an empty or repeated number is turned down
    // before the user has to pick a file.
    if (!CheckPictureGoodsNo(goodsNo))
        return;
    const QString file =
        dialogs().openFileName(QStringLiteral("打开"), QString(), GoodsPictureFileFilter());
    if (file.isEmpty())
        return;
    const PictureImportResult result = ImportGoodsPicture(goodsNo, file);
    if (result.outcome != PictureImportResult::Outcome::Imported) {
        const QString message = PictureImportMessage(result);
        // An outcome without a message ends the import silently.
        if (!message.isEmpty())
            dialogs().message(message);
        return;
    }
    // The stored record is read back by its new RecID, so the appended picture has the same fields
    // as those loaded from the table.
    const Db::Rows added = Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM zt_Pic_Path WHERE RecID = ?"), {result.recId});
    if (!added.isEmpty())
        Pictures->appendPicture(added.first());
    ShowPictureFile(result.path);
}

void TForm_GoodsList::SpeedButton8Click()
{
    // The path is empty when there is no picture to open; otherwise the system's default program
    // for the file type opens it.
    const QString path = Pictures->currentPicturePath();
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TForm_GoodsList::SpeedButton10Click()
{
    if (Pictures->pictureCount() == 0) {
        dialogs().message(QStringLiteral("当前图片不存在！"));
        return;
    }
    if (dialogs().ask(QStringLiteral("确定删除当前图片吗？"), QStringLiteral("请确认"),
                      UserDialogs::Buttons::OkCancel) != UserDialogs::Answer::Ok)
        return;
    // The record is fetched before the pane drops the picture, because its RecID and PicIndex are
    // needed for the deletion.
    const QSqlRecord picture = Pictures->currentPicture();
    const QString picIndex = picture.value(QStringLiteral("PicIndex")).toString();
    // Without a PicIndex the picture cannot be passed on for deletion, so it stays in the pane as
    // well.
    if (picIndex.isEmpty())
        return;
    // The stored picture goes first, then the pane's entry, then the view is cleared so that it
    // does not go on showing the deleted picture.
    DeleteGoodsPicture(picture.value(QStringLiteral("RecID")).toLongLong(), picIndex);
    Pictures->removeCurrentPicture();
    ClearPictureView();
}
