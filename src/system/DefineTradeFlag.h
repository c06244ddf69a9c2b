#pragma once

#include "system/TradeFlags.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QToolButton;

// "定义交易标记": names the six order marks and picks their colours. Opening makes a missing
// mark's row at once; "保存[&S]" writes names and colours, "关闭[&C]" nothing.
class TForm_DefineTradeFlag : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DefineTradeFlag(QWidget *parent = nullptr);

    void FormShow();
    void BitBtn1Click();
    void BitBtn4Click();
    // A swatch click: Panel2Click .. Panel13Click, line by line, background before text.
    void PanelClick(int panel);
    void Panel2Click() { PanelClick(2); }
    void Panel3Click() { PanelClick(3); }
    void Panel4Click() { PanelClick(4); }
    void Panel5Click() { PanelClick(5); }
    void Panel6Click() { PanelClick(6); }
    void Panel7Click() { PanelClick(7); }
    void Panel8Click() { PanelClick(8); }
    void Panel9Click() { PanelClick(9); }
    void Panel10Click() { PanelClick(10); }
    void Panel11Click() { PanelClick(11); }
    void Panel12Click() { PanelClick(12); }
    void Panel13Click() { PanelClick(13); }

    // Line `tag` (1 to 6): its name edit and its background and text swatches.
    QLineEdit *nameEdit(int tag) const { return m_names.value(tag - 1); }
    QToolButton *backgroundSwatch(int tag) const { return m_swatches.value(2 * (tag - 1)); }
    QToolButton *textSwatch(int tag) const { return m_swatches.value(2 * (tag - 1) + 1); }
    // The colour a swatch shows.
    static QColor swatchColour(const QToolButton *swatch);

    QPushButton *BitBtn1 = nullptr; // "保存[&S]"
    QPushButton *BitBtn4 = nullptr; // "关闭[&C]"

protected:
    void showEvent(QShowEvent *event) override;

private:
    static void paintSwatch(QToolButton *swatch, const QColor &colour);
    QList<TradeFlagLine> lines() const;

    QList<QLineEdit *> m_names;
    QList<QToolButton *> m_swatches;
    bool m_shown = false;
};
