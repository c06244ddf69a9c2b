#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class PicturePane;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

// The goods detail viewer "货品信息": the record of one goods as a property list, its remark
// and its pictures. The opener sets GoodsNumber and runs it modally.
class TForm_ShowPic : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ShowPic(QWidget *owner = nullptr);

    QString GoodsNumber;

    void FormShow();
    void SpeedButton1Click(); // 打开图片

    QTableWidget *StringGrid1 = nullptr; // the property list; edits are never saved
    PicturePane *Pictures = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    bool m_shown = false;
};

// The property list of a goods: (caption, value) for the 28 rows the viewer shows, every
// caption beginning with a blank; values are empty when there is no such goods.
QList<QPair<QString, QString>> GoodsDetailRows(const QString &goodsNo);
