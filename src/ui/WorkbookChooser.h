#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The dialog an import asks its workbook and sheet with: a file box with "..." browsing for
// .xls, .xlsx and .csv files, a drop-down of the workbook's sheets, "确定[&O]" and "取消[&C]".
// The sheets are listed for a path browsed to, and for a path typed or pasted once it names a
// file. 确定 with a missing file shows "您要导入的数据不存在！", with no sheet
// "请选择数据表(Sheet)!", and the dialog stays open. Each kind of chooser names itself and
// keeps its results its own way.
class WorkbookChooser : public QDialog
{
    Q_OBJECT

public:
    void SpeedButton1Click(); // ...
    void suiEdit1Change();
    void suiEdit1Exit();
    void suiButton1Click(); // 确定[&O]
    void suiButton2Click(); // 取消[&C]

    // What 确定 took; kept from the last valid 确定.
    QString WorkbookPath;
    QString SheetName;

    QLineEdit *suiEdit1 = nullptr; // 请选择Excel文件：
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *suiComboBox1 = nullptr; // 请选择数据表(Sheet)：
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    WorkbookChooser(const QString &name, const QString &caption, QWidget *owner);

    // The result of the run so far: true after a valid 确定, false when shown and cancelled.
    virtual void setChosen(bool chosen) = 0;
    // A check of the chooser's own that 确定 runs after the file's and before the sheet's;
    // false stops it, the chooser having said why.
    virtual bool checkOwnChoice() { return true; }

    void showEvent(QShowEvent *event) override;

private:
    // Lists the sheets of `path`; throws with the reader's message when it cannot be read.
    void loadSheetNames(const QString &path);
    void showSheetNames(const QString &path, const QStringList &names);

    QString m_readPath; // the path last listed, or whose fault was told
};
