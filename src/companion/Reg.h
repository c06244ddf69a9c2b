#pragma once

#include "companion/PageRecognition.h"
#include "companion/ParsedPage.h"
#include "operations/GoodsTitleCut.h"
#include "order/registration/OrderEntryForm.h"
#include "shell/BrowserLink.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

// "订单登记 浏览器插件 Zorbin2.3个人版": the companion's only window. At its first show it reads
// the page the browser link put on the clipboard, tells which platform page it is and warns
// when that platform order was registered before; the user completes the order and saves it.
// A fixed-size modal dialog; closing it ends the program, Esc clears it (作废).
//
// The controls, their names and the customer, receiver, grade, postage and grid handlers are
// those of Kelvo's 订单登记 (OrderEntryForm); the window adds the page buffer PageText, the menu
// 设置 > 匹配设置, 其他费用 in place of the barcode box, its own remembered choices and its own
// Enter path.
class TForm_Reg : public QDialog, public OrderEntryForm
{
    Q_OBJECT

public:
    explicit TForm_Reg(QWidget *parent = nullptr);
    ~TForm_Reg() override;

    // The goods-number tags and flags of the settings row, copied at each show; empty and off
    // while the settings table is empty. Parsed goods lines use this copy.
    GoodsNoTags Tags;
    // The member grade's discount for new lines, under its name in this window.
    double &DefaultDiscount = GradeDiscount;
    // The bookmarklet's click that started the program, as its link told it; the page is read
    // from the clipboard only when it is the one copied for this click. None (started by hand):
    // the clipboard is not read.
    CompanionClick Click;
    // Whether the clipboard page has been read; it is read once per window.
    bool PageRead = false;
    // The page buffer: the page as read from the clipboard, its lines ending CR LF as the page
    // markers expect, and what it was recognised as. (It is held as text only: a page of
    // megabytes in a text control would take seconds to load.)
    QString PageText;
    CompanionPageKind PageKind = CompanionPageKind::None;

    // The goods grid's row of the last selected cell.
    int CurrentRow() const;
    // A goods line of the page into the first row whose 名称 is empty (see ParsedGoodsLines.h);
    // refused with the grid's "full" message when there is none.
    void AddParsedGoodsLine(const QString &goodsNO, const QString &tradeName, const QString &spec,
                            double price, double count, double discount);
    // A parser's reading into the window: goods lines and their package notices (first or
    // last, as the page says), the boxes up to 应收邮资, the customer look-up by 网名 as Enter
    // does it, then the other boxes, which so replace what the look-up filled in; the
    // shipping text becomes a style by MatchShipStyle.
    void ApplyParsedPage(const ParsedPage &page);
    // The seller's shipping style for a page's shipping text (see ShipStyleMatch.h).
    QString MatchShipStyle(const QString &shippingText) const;
    // 设置 > 匹配设置: the matching settings window, modal.
    void N2Click();
    // The goods number tagged in a trade name, as this window's copy of the settings says.
    QString CutGoodsNoFromTitle(const QString &tradeName) const;

    // The show (and the show again after 作废), in its seven steps.
    void FormShow();
    // The page of the click (see TakeClickedPage) into PageText, recognised, or the reason why
    // there is none; the duplicate warning and the totals.
    void ParseClipboardPage();
    // 货款合计 and 合计应收 from the lines' 金额 and the postage; 参考重量 from their weights.
    void RefreshGoodsTotals();
    void RefreshWeightTotal();
    // The five newest postage amounts and the remembered shop, charge type and shipping style.
    void RestoreRememberedChoices();
    // The checks before a save (see CheckRegDraft): true when they failed, after their message
    // and with the focus where the failure names.
    bool ValidateCustomerBeforeSave();

    // Remembered choices, stored on the user's changes only.
    void ComboBox1Change();
    void suiComboBox1Change();
    void suiComboBox13Change();
    // 作废[&E]: the window emptied and shown again without reading the page.
    void suiButton2Click();
    // 登记[&R]: the order saved (RegisterRegOrder); saved, "登记完成！", the customer page and
    // the window closed, which ends the program; stopped, its message and the focus where it
    // names, the window left as it was.
    void suitempBitBtn1Click();

    QMenuBar *MainMenu1 = nullptr;
    QMenu *N1 = nullptr;   // 设置
    QAction *N2 = nullptr; // 匹配设置

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi();
    void wire();
    void wireEnterPath();
    void readGoodsNoTags();
    // Enter in `source`: the focus goes to each field of its path that can take it, in turn;
    // a path whose fields cannot take it leaves the focus where it is.
    void enterFrom(QWidget *source);
    bool Edit18KeyPress(const QKeyEvent *event);
    void addParsedLines(const ParsedPage &page);

    QHash<QWidget *, QList<QWidget *>> m_enterPath;
    bool m_shown = false;
};
