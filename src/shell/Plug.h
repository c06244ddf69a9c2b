#pragma once

#include "shell/BrowserLink.h"

#include <QByteArray>
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The page template the plug-in writes; sPath and sFlag are its place-holders.
QString PlugPageTemplate();

// The program folder with its trailing separator as a double-quoted script string: nothing in
// the folder name can end the string or the script element.
QString PlugFolderLiteral(const QString &appDir);

// The page for `flag` as written to disk: GBK, CR LF, no byte-order mark.
QByteArray PlugPage(const QString &appDir, int flag);

// Writes Quilldesk.htm (flag 0) and ExpressPrint.htm (flag 1) into `appDir`; a page that
// cannot be written is skipped.
void WritePlugPages(const QString &appDir);
// Removes the two pages again (uninstall); throws std::runtime_error when one stays.
void RemovePlugPages(const QString &appDir);

// The plug-in manager: installs or removes the browser's way into the companion program.
class TForm_Plug : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Plug(QWidget *parent = nullptr);

    // Where the browser link is installed; tests point it at a temporary home.
    BrowserLinkPlaces Places = DefaultBrowserLinkPlaces();

    QLabel *Label7 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;
    QPushButton *suiButton3 = nullptr;

    void suiButton1Click();
    void suiButton2Click();
    void suiButton3Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void showState(bool installed);
};
