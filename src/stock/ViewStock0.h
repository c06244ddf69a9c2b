#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QStatusBar;
class QToolButton;
class RecordGrid;

// "今日断货": the goods that ran out of stock on the day chosen (today when it opens): their last
// stock-out posting fell on that day and their stock is now exactly 0. The list can be exported.
class TForm_ViewStock0 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ViewStock0(QWidget *owner = nullptr);

    void FormShow();
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 导出

    QString panelText(int index) const;

    QDateEdit *DateTimePicker1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    RecordGrid *DBGrid1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QLabel *> m_panels;
    bool m_shown = false;
};
