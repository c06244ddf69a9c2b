#pragma once

#include "platform/db/Database.h"
#include "ui/LedgerFrame.h"

class QPushButton;
class QSpinBox;
class QToolButton;

// "流失客户统计": the customers whose last completed trade lies more than N days back, most
// trades first. Their e-mail addresses and mobile numbers go to the recipient lists of the
// customer file; those two buttons wait for a first result.
class TForm_sta_customerLose : public LedgerFrame
{
    Q_OBJECT

public:
    explicit TForm_sta_customerLose(QWidget *parent = nullptr);

    void suiButton1Click();    // 确定
    void SpeedButton1Click();  // 导出
    void SpeedButton19Click(); // Email地址
    void SpeedButton33Click(); // 短信群发

    QSpinBox *CSpinEdit1 = nullptr; // the days N
    QPushButton *suiButton1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton19 = nullptr;
    QToolButton *SpeedButton33 = nullptr;
    RecordGrid *DBGrid1 = nullptr;

private:
    Db::RowSet m_result;
};
