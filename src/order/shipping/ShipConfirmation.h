#pragma once

#include <QObject>
#include <QString>

class TForm_gatheringconsigment;

// The shipping window's ship confirmation: "发货确认" (BitBtn2, also run by the locate box),
// which ships the selected order through the ship dialog or the ticked orders through the
// batch dialog and finishes every order that is then paid and shipped; the list menu's "选择"
// (N11) and "代销发货" (N12). It lives as long as its window.
class ShipConfirmation : public QObject
{
    Q_OBJECT

public:
    explicit ShipConfirmation(TForm_gatheringconsigment &window);

    // 发货确认: the ticked rows as a batch, else the selected row, else nothing.
    void BitBtn2Click();
    // Whether the goods of the selected order cost nothing (no selected row: no).
    bool IsOrderGoodsCostZero() const;
    // Finishes order `tradeId` when it is paid and shipped and takes its list row `row` out;
    // otherwise says why and leaves the row.
    void FinishOrder(const QString &tradeId, int row);
    // 选择: ticks the selected rows.
    void N11Click();
    // 代销发货: the ticked orders (or the selected one, then ticked) through the consignment
    // dialog; the rows are rewritten and the list read again.
    void N12Click();

private:
    void shipSelected(int row);
    void shipTicked();

    TForm_gatheringconsigment &m_window;
};

// Binds 发货确认, 选择 and 代销发货 of `window` to a ship confirmation owned by it.
void BindShipConfirmation(TForm_gatheringconsigment &window);
