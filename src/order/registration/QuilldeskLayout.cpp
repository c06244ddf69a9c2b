// How the manual order window lays its controls out on Panel1.
#include "order/registration/Quilldesk.h"

#include "order/registration/OrderFormParts.h"
#include "ui/SampleFit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quilldesklayout_detail {

// This is the lower limit of the panel's width, while PanelHeight is final. buildUi widens the
// panel when the column needs more: a column minimum of 900 gives 900, one of 800 leaves 886.
constexpr int PanelWidth = 886;
constexpr int PanelHeight = 569;

} // namespace quilldesklayout_detail

// Panel1 comes first because the builders below parent their controls to it. The width is settled
// near the end, when the header, pages, settlement and line controls are in the column and its
// minimum size counts them.
void TForm_Quilldesk::buildUi()
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
    setObjectName(QStringLiteral("Form_Quilldesk"));
    setWindowTitle(QStringLiteral("订单登记"));
    resize(884, 560);
    setMinimumWidth(150);

    Panel1 = named<QFrame>(this, "Panel1");
    Panel1->setFixedSize(PanelWidth, PanelHeight);

    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    auto *header = new QGridLayout;
    buildHeader(Panel1, header);
    column->addLayout(header);

    auto *middle = new QHBoxLayout;
    // Stretch 3 against the settlement's 2 gives the pages about three fifths of the row's width.
    middle->addWidget(buildPages(Panel1), 3);
    auto *settlement = new QGridLayout;
    buildSettlement(Panel1, settlement, QStringLiteral("客户备注："));
    middle->addLayout(settlement, 2);
    column->addLayout(middle);

    buildLineControls(Panel1, column, OrderGridVariant::ManualOrder, QStringLiteral("条码定位："));
    // A goods barcode (EAN-13) shows whole.
    FitToSample(suiEdit12, QStringLiteral("6901234567892"));
    SpeedButton2 = flatButton(Panel1, "SpeedButton2", QStringLiteral("分析剪切板>>"));
    SpeedButton2->hide();
    RichEdit1 = hiddenPasteMemo(Panel1);
    // Wider than designed where the goods columns need more in the program's font.
    Panel1->setFixedWidth(qMax(PanelWidth, column->minimumSize().width()));
    // Called directly, after the panel has its final width.
    FormResize();
}
