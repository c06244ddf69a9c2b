#pragma once

#include "platform/db/Database.h"

#include <QWidget>

class QLabel;
class QTextBrowser;
class QToolButton;

// The pictures of one goods: a page that shows the current picture, a navigator (first,
// previous, next, last) over the goods' rows of zt_Pic_Path and a label with the position, the
// file size and, where the window wants it, the picture's status.
class PicturePane : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString templateName = QStringLiteral("PicJS.txt"); // in the program folder
        QString pageFolder = QStringLiteral("PIC");         // where ShowPic.htm is written
        bool withStatus = false;                            // the label ends with the status
        // Only a plain file name of the folder is a picture (a PicIndex with a folder part
        // is never shown nor handed out).
        bool bareNamesOnly = false;
    };

    explicit PicturePane(const Options &options, QWidget *parent = nullptr);

    // Blanks the page and the label, reads the goods' picture rows and shows the first one.
    void LoadGoodsPictures(const QString &goodsNo);
    // Shows the current picture row when its file is a picture of the folder; otherwise the
    // page and the label keep what they show.
    void ShowCurrentPicture();
    // Writes the page for the picture file `path` and shows it; the label is not touched.
    void ShowPictureFile(const QString &path);
    // Blanks the page; the label keeps its text.
    void ClearPictureView();
    // A picture row just added for the goods: it becomes the current row; page and label stay.
    void appendPicture(const QSqlRecord &row);
    // The current row was deleted: the pane stands on the next row (the last when it was the
    // last), and the label shows that row's position and size when its picture is there. The
    // page is not touched; without rows the label keeps its text.
    void removeCurrentPicture();

    // Navigator moves; a move to another row shows that row's picture.
    void moveTo(int index);
    int pictureCount() const { return int(m_pictures.size()); }
    int currentIndex() const { return m_current; }
    // The file of the current row when it is a picture of the folder; empty otherwise.
    QString currentPicturePath() const;
    // The current picture row (an empty record when there is none).
    QSqlRecord currentPicture() const;
    // The address the page was last sent to ("about:blank" or a file address).
    QString address() const { return m_address; }

    QTextBrowser *WebBrowser1 = nullptr;
    QLabel *PictureLabel = nullptr;
    QToolButton *NavFirst = nullptr;
    QToolButton *NavPrior = nullptr;
    QToolButton *NavNext = nullptr;
    QToolButton *NavLast = nullptr;

private:
    void navigate(const QString &address, const QString &pageFile);
    void showCaption(const QString &picture);

    Options m_options;
    Db::Rows m_pictures;
    int m_current = -1;
    QString m_address;
};
