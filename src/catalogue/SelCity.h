#pragma once

#include <QDialog>

class RecordGrid;

// "选择地区/城市": a province on the left, its areas with their postcodes on the right. A
// double-click on an area returns area, postcode and province; on a province only the
// province. Closed without a pick, all three stay empty.
class TForm_selCity : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selCity(QWidget *owner = nullptr);

    QString SelArea;
    QString SelZip;
    QString SelProvince;

    void FormShow();
    void ProvinceMoved();
    void DBGrid1DblClick(); // provinces
    void DBGrid2DblClick(); // areas

    RecordGrid *DBGrid1 = nullptr;
    RecordGrid *DBGrid2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
