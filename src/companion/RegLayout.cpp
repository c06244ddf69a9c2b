// How the registration window lays its controls out.
#include "companion/Reg.h"

#include "order/registration/OrderFormParts.h"
#include "order/registration/OrderGoodsGrid.h"
#include "ui/SampleFit.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace reglayout_detail {

// The window's client area below its menu; larger only where its controls need more.
constexpr int ClientWidth = 882;
constexpr int ClientHeight = 545;

} // namespace reglayout_detail

// Fills one column from top to bottom: menu, header, the pages beside the settlement, then the
// goods line controls. The pointer suiEdit12 is not set in this method itself, so it has to exist
// by the time buildLineControls returns, because the validator is attached to it directly
// afterwards.
void TForm_Reg::buildUi()
{
    using namespace orderwindow;
    setObjectName(QStringLiteral("Form_Reg"));
    setWindowTitle(QStringLiteral("订单登记 浏览器插件 Zorbin2.3个人版"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    MainMenu1 = named<QMenuBar>(this, "MainMenu1");
    N1 = MainMenu1->addMenu(QStringLiteral("设置"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("匹配设置"));
    N2->setObjectName(QStringLiteral("N2"));
    // A menu bar set on the layout takes its room inside the window, which is why its height is
    // added to ClientHeight at the end.
    column->setMenuBar(MainMenu1);

    auto *header = new QGridLayout;
    buildHeader(this, header);
    column->addLayout(header);

    auto *middle = new QHBoxLayout;
    // The stretch factors 3 here and 2 for the settlement grid share the spare width, about three
    // fifths of it going to the pages.
    middle->addWidget(
        buildPages(this, QStringLiteral("*当收货人信息和客户信息一致的时候，不必填写，留空即可！")),
        3);
    auto *settlement = new QGridLayout;
    buildSettlement(this, settlement, QStringLiteral("附加要求："));
    middle->addLayout(settlement, 2);
    column->addLayout(middle);

    buildLineControls(this, column, OrderGridVariant::Companion, QStringLiteral("其他费用："));
    // 其他费用 takes digits and one decimal point.
    suiEdit12->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), suiEdit12));
    // The validator above also accepts an empty text and a lone point, so whoever reads this box
    // cannot count on a number.
    FitToMoney(suiEdit12);

    using namespace reglayout_detail;
    // Read only after every control is in the column; earlier, the minimum would leave out the
    // controls still to come.
    const QSize least = column->minimumSize();
    setFixedSize(qMax(ClientWidth, least.width()),
                 qMax(ClientHeight + MainMenu1->sizeHint().height(), least.height()));
}
