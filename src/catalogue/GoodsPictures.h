#pragma once

#include <QString>

// The goods' pictures live in one folder of the program folder, "PIC", named by PicIndex of
// zt_Pic_Path. A picture is shown through a small page made from a template that ships beside
// the program, with the picture's address in place of the token "PIC_Path".

// AppDir + "/PIC".
QString PictureFolder();

// The full path of picture `picIndex` when it names an existing image file inside the picture
// folder (the name's letter case ignored); empty otherwise (empty name, missing file, a name
// that leads out of the folder, a file that is no image).
QString PictureFilePath(const QString &picIndex);
// True when `picIndex` is a plain file name, without any folder part ("a.jpg", not "sub/a.jpg"
// nor "..").
bool IsBarePictureName(const QString &picIndex);

// Fills the template `templateFile` with the address of `picturePath` and writes the page to
// `pageFile`, replacing it (its folder is made when missing). A template that cannot be read
// gives a plain page with the picture alone. Answers the page's path; the page may be missing
// when it could not be written.
QString WritePicturePage(const QString &templateFile, const QString &pageFile,
                         const QString &picturePath);

// The picture label: "2/3张；大小：12K", followed by "；状态：" and the status when
// `withStatus`.
QString PictureCaption(int position, int count, int sizeKB, bool withStatus, const QString &status);
