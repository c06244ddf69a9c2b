#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "导入拍拍订单": asks for the order files exported from the Paipai seller site. The unpaid-orders
// field is hidden (its name always stays empty). Accepted, it hands back the names in
// PaidOrdersFile and UnpaidOrdersFile; closed any other way, both stay empty.
class TForm_InputPaiPai : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_InputPaiPai(QWidget *owner = nullptr);

    void SpeedButton1Click(); // browse for Edit1
    void SpeedButton2Click(); // browse for Edit2
    void Button1Click();      // 确定[&O]
    void Button2Click();      // 取消[&C]

    QString PaidOrdersFile;
    QString UnpaidOrdersFile;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

private:
    void browseInto(QLineEdit *field);
};
