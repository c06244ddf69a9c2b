#pragma once

#include "core/DataHelpers.h"

#include <QWidget>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSqlRecord;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;
class QToolButton;

// The shops of zt_Shop in a list with tick boxes: search, sort by any column, add and change
// through the shop editor, delete by name, export to a workbook, remembered column widths.
// A child window of the main window (caption "店铺目录").
class TForm_ShopList : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_ShopList(QWidget *owner = nullptr);

    // The columns shown; each row also carries, hidden and in this order, Remark,
    // PackageInclude, RecID, Province, City, Area, CostRate and Hot.
    enum Column {
        NameColumn,
        TypeColumn,
        WebsiteColumn,
        LinkmanColumn,
        AdrColumn,
        ZipColumn,
        TelColumn,
        EmailColumn,
        QQColumn,
        SndAdrColumn,
        ColumnCount
    };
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
    QTableWidget *ListView1 = nullptr;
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
    void LoadColumnWidths();
    void SaveColumnWidths();

    // The hidden value `value` of list row `row`.
    QString hiddenValue(int row, HiddenValue value) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void addRow(const QSqlRecord &shop);
    void fillRow(int row, const QSqlRecord &shop);
    void showRemarkOfSelection();
    int selectedRow() const;
    static BoundSql allShops();

    bool m_shown = false;
    int m_markerColumn = -1;
    int m_marker = -1;
};
