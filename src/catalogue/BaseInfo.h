#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class RecordGrid;

// "基础信息": the code lists (units, specs, colours, stock reasons, shelf places). Opened with
// PickMode 1 and ListTable "zt_place" it is the shelf-place picker: a double-click returns the
// place in PickedValue (empty when closed without a pick).

// How a program's window differs.
struct BaseInfoProfile
{
    // Only the shelf places, whatever the window was opened with (the companion's picker).
    bool placesOnly = false;
};

class TForm_baseInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_baseInfo(QWidget *owner = nullptr, BaseInfoProfile profile = {});

    int PickMode = 0;
    QString ListTable;
    QString ListField;
    QString PickedValue;

    void FormShow();
    void TreeView1Click();
    void BitBtn1Click(); // 新建
    void BitBtn2Click(); // 修改
    void BitBtn3Click(); // 删除
    void BitBtn4Click(); // 导出
    void DBGrid8DblClick();
    // Reloads the list shown (after the edit dialog appended to it).
    void reloadList();

    QTreeWidget *TreeView1 = nullptr;
    RecordGrid *DBGrid8 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr; // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void showList(const QString &title);

    const BaseInfoProfile m_profile;
    bool m_shown = false;
};
