#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The maker's web site and support telephone, as the about box shows them; settings, empty
// until set.
QString MakerWebSite();
QString MakerSupportPhone();

// The about box: edition, version and build, with the link to the maker's web site.
class TForm_About : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_About(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    // The contact lines, shown only while their settings hold a value.
    QLabel *PhoneLine = nullptr;
    QWidget *SiteLine = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void Label2Click();
};
