#pragma once

#include "ui/GridLayout.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QTreeWidget;

// "表格布局配置": the column layouts of the list windows, one grid at a time. The list shows
// every column row of the chosen grid; an edited row is stored when another row is entered
// and by "保存", which also stores the grid's switch. "初始化" rebuilds every layout.
class TForm_DBGridCfg : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DBGridCfg(QWidget *parent = nullptr);

    void FormCreate();
    void TreeView1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    static QString LookupFieldCaption(const QString &table, const QString &column);

    // The editors of one row of the list.
    struct RowEditors
    {
        QCheckBox *shown = nullptr;
        QLabel *field = nullptr;
        QLineEdit *width = nullptr;
        QLineEdit *caption = nullptr;
        QLineEdit *sequence = nullptr;
    };
    int rowCount() const { return int(m_editors.size()); }
    const RowEditors &rowEditors(int index) const { return m_editors.at(index); }
    // The row as its editors hold it now.
    GridLayoutRow editedRow(int index) const;
    // Moves into row `index` as a click or the focus would: a changed row left is stored.
    void enterRow(int index);

    QTreeWidget *TreeView1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "采用自定义布局"
    QToolButton *SpeedButton2 = nullptr; // "初始化"
    QToolButton *SpeedButton1 = nullptr; // "保存"
    QScrollArea *DBCtrlGrid1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The grid name of the selected node; empty for the root or no node.
    QString chosenGrid() const;
    void showRows(const QList<GridLayoutRow> &rows);
    void rowEdited(int index);
    void storePendingRow();
    std::optional<GridLayoutRow> pendingRow() const;

    QWidget *m_rowsPanel = nullptr;
    QGridLayout *m_rowsLayout = nullptr;
    QList<GridLayoutRow> m_rows;
    QList<RowEditors> m_editors;
    int m_current = -1;
    bool m_edited = false;
};
