#pragma once

#include <QDialog>

class RecordGrid;

// "选择货运公司": picks a shipping style by a double-click; SelSndStyle stays empty when the
// window is closed without one.
class TForm_selSndStyle : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selSndStyle(QWidget *owner = nullptr);

    QString SelSndStyle;

    void FormShow();
    void DBGrid1DblClick();

    RecordGrid *DBGrid1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
