#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

// The application key under which the personal edition 2.1 recorded its program file.
inline constexpr const char *OlderEditionApplication = "Zorbin(个人版)2.1";

// The folder part of the older edition's program path, up to and including its last
// separator ("\" or "/"); empty when the path names no folder.
QString OlderEditionFolder(const QString &programPath);
// The database beside the older edition's program file `programPath`: its folder and
// "db21.mdb", joined with the separator the path itself uses. A value without a folder gives
// the bare file name.
QString OlderEditionDatabasePath(const QString &programPath);
// Where the older edition's database lies by its own key; empty when that edition left no key
// or no program path.
QString LocateOlderEditionDatabase();

// "导入个人版数据": shows where the older edition's database lies and lets the user choose
// another file. Nothing reads the choice; the import itself is not offered.
class TForm_InputAccess : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_InputAccess(QWidget *parent = nullptr);

    void FormShow();
    void SpeedButton1Click();

    QLineEdit *Edit1 = nullptr; // the database path
    QToolButton *SpeedButton1 = nullptr; // the file chooser
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr; // "-"

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
