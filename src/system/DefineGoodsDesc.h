#pragma once

#include <QDialog>
#include <QList>

class PlaceholderColouring;
class QCheckBox;
class QPushButton;
class QTextEdit;
class QToolButton;

// "货运单货品项": the waybill goods-item template with its six placeholder buttons, and the
// switch that puts it to use.
class TForm_DefineGoodsDesc : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DefineGoodsDesc(QWidget *parent = nullptr);

    void FormShow();
    // A placeholder button: replaces the selection, or inserts at the caret; the template then
    // has the focus with the caret after the placeholder.
    void InsertPlaceholder(const QString &placeholder);
    void SpeedButton1Click() { InsertPlaceholder(QStringLiteral("{.货品编号.}")); }
    void SpeedButton2Click() { InsertPlaceholder(QStringLiteral("{.货品名称.}")); }
    void SpeedButton3Click() { InsertPlaceholder(QStringLiteral("{.货品规格.}")); }
    void SpeedButton4Click() { InsertPlaceholder(QStringLiteral("{.货品数量.}")); }
    void SpeedButton5Click() { InsertPlaceholder(QStringLiteral("{.备注.}")); }
    void SpeedButton7Click() { InsertPlaceholder(QStringLiteral("{.所在货位.}")); }
    void BitBtn1Click();
    void BitBtn2Click();
    // Colours the placeholders of the edit red and puts the caret at `caret`.
    void HighlightGoodsDescPlaceholders(int caret);

    // The placeholder buttons in the order of the placeholders: 编号, 名称, 规格, 数量, 备注,
    // 所在货位 (SpeedButton1 .. SpeedButton5, SpeedButton7).
    QList<QToolButton *> placeholderButtons;
    QTextEdit *RichEdit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "启用自定义模板"
    QPushButton *BitBtn1 = nullptr; // "保存[&S]"
    QPushButton *BitBtn2 = nullptr; // "取消[&C]"
    PlaceholderColouring *colouring() const { return m_colouring; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    PlaceholderColouring *m_colouring = nullptr;
    bool m_shown = false;
};
