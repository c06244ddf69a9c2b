#pragma once

#include "core/DataHelpers.h"

#include <QWidget>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class RecordGrid;

// The shops of zt_Shop in a list with tick boxes: search, sort by any column, add and change
// through the shop editor, delete by name, export to a workbook. Its columns are the column
// layout "店铺目录" (the user's own, else the built-in one), whose widths it stores back.
// A child window of the main window (caption "店铺目录").
class TForm_ShopList : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_ShopList(QWidget *owner = nullptr);

    // Values every row carries besides its columns (each row holds the whole shop).
    enum HiddenValue {
        RemarkValue,
        PackageIncludeValue,
        RecIDValue,
        ProvinceValue,
        CityValue,
        AreaValue,
        CostRateValue,
        HotValue,
        HiddenValueCount
    };

    // The query that fills the list, with its bound values.
    BoundSql ListSql;
    int SortColumn = 0;
    int SortAscending = 0;

    QComboBox *ComboBox1 = nullptr; // search kind
    QComboBox *Edit_Find = nullptr;
    QPushButton *FindButton = nullptr;    // 查询
    QToolButton *RefreshLink = nullptr;   // 刷新
    QToolButton *SelectAllLink = nullptr; // 全选
    QToolButton *InvertLink = nullptr;    // 反选
    QPushButton *NewButton = nullptr;     // 新建
    QPushButton *EditButton = nullptr;    // 修改
    QPushButton *DeleteButton = nullptr;  // 删除
    QPushButton *ExportButton = nullptr;  // 导出
    RecordGrid *ListView1 = nullptr;
    QAction *SaveLayoutAction = nullptr; // 保存表格布局
    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // remark of the selected shop

    void FormShow();
    void LoadShopList();
    void ComboBox1Change();
    void FindClick();
    void ColumnClick(int column);
    void SelectAllClick();
    void InvertClick();
    void NewClick();
    void EditClick();
    void DeleteClick();
    bool DeleteShopByName(const QString &name);
    void ExportToExcel();
    // The columns of the layout with their widths.
    void LoadColumnWidths();
    // 保存表格布局: the columns shown, with their widths, become the user's own layout.
    void SaveColumnWidths();

    // The hidden value `value` of list row `row`, as text.
    QString hiddenValue(int row, HiddenValue value) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void showRemarkOfSelection();
    static BoundSql allShops();

    bool m_shown = false;
};
