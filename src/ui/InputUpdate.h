#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "选择更新的excel": the workbook and the sheet an import reads. The caller shows it modally
// and reads ImportOk ("1" after a valid 确定, else "0"), WorkbookPath and SheetName.
class TForm_InputUpdate : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_InputUpdate(QWidget *owner = nullptr);

    void FormShow();
    void SpeedButton1Click(); // ...
    void suiEdit1Exit();
    void suiButton1Click(); // 确定[&O]
    void suiButton2Click(); // 取消[&C]

    QString ImportOk = QStringLiteral("0");
    QString WorkbookPath;
    QString SheetName;

    QLineEdit *suiEdit1 = nullptr; // 请选择Excel文件：
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *suiComboBox1 = nullptr; // 请选择数据表(Sheet)：
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadSheetNames(const QString &path);
};
