/*
 * Runs the system settings dialog, whose three tabs edit one settings record. The first showing
 * reads the record into m_stored and showRecord fills the controls; OK collects them with gather
 * and hands the result to ConfirmBaseSettings, which decides whether the window may close. Check
 * boxes and edits are registered under their column name when the tabs are built, and both
 * directions find them by that name. So the tabs must be built before signals are connected or a
 * record is shown. A backup folder picked with the "..." button is the exception: it is stored at
 * once, without waiting for OK.
 */
#include "system/BaseSet.h"

#include "core/MoneyText.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace baseset_detail {

// Ties a column name to a member of BaseInfoRecord, so one loop can fill the boxes and another can
// read them back. The name is also the key in m_checks: an entry needs a newCheck call with
// exactly the same text, or the lookup gives a null pointer and the loops crash.
struct CheckColumn
{
    const char *column;
    bool BaseInfoRecord::*field;
};

// Every check box of the dialog and the column it edits.
const CheckColumn CheckColumns[] = {
    {"negativeStock", &BaseInfoRecord::negativeStock},
    {"bWarningProfitAftSnd", &BaseInfoRecord::bWarningProfitAftSnd},
    {"bWarningZeroCost", &BaseInfoRecord::bWarningZeroCost},
    {"SkipPreView", &BaseInfoRecord::SkipPreView},
    {"bRefuseCreateOrder", &BaseInfoRecord::bRefuseCreateOrder},
    {"bHotKey", &BaseInfoRecord::bHotKey},
    {"bHideTray", &BaseInfoRecord::bHideTray},
    {"bScore", &BaseInfoRecord::bScore},
    {"bIncludePostage", &BaseInfoRecord::bIncludePostage},
    {"bSkipTaobaoCode", &BaseInfoRecord::bSkipTaobaoCode},
    {"FoldAdr", &BaseInfoRecord::FoldAdr},
    {"bTradeNameAsGoodsName", &BaseInfoRecord::bTradeNameAsGoodsName},
    {"TaobaoCode2GoodsSpec", &BaseInfoRecord::TaobaoCode2GoodsSpec},
    {"bSearchGoodsNO", &BaseInfoRecord::bSearchGoodsNO},
    {"bAutoSpecDel", &BaseInfoRecord::bAutoSpecDel},
    {"bIE8", &BaseInfoRecord::bIE8},
};

// The same pairing for plain text members, looked up in m_edits. Page size, points value and
// weight stay out of the table because they are numbers that need formatting and are left empty
// for a pending new row.
struct TextColumn
{
    const char *column;
    QString BaseInfoRecord::*field;
};

// The text edits of single columns; the numbered groups are handled by number.
const TextColumn TextColumns[] = {
    {"bakPath", &BaseInfoRecord::bakPath},
    {"GoodsNOTagHead", &BaseInfoRecord::GoodsNOTagHead},
    {"GoodsNOTagTail", &BaseInfoRecord::GoodsNOTagTail},
};

// Indexes start at 0 and column names at 1: index 0 gives sSpecDel1 and index 15 gives sSpecDel16.
// Building, showing and gathering all use this function, so the keys agree.
QString specColumn(int index)
{
    return QStringLiteral("sSpecDel%1").arg(index + 1);
}

// Index 0 gives SndStyle1_Shop and index 2 gives SndStyle3_Shop.
QString styleShopColumn(int index)
{
    return QStringLiteral("SndStyle%1_Shop").arg(index + 1);
}

QString numberText(double value)
{
    // Fifteen significant digits are what a double holds reliably, and the 'g' format drops
    // trailing zeros: 0.1 shows as 0.1 and 1500.50 as 1500.5.
    return QString::number(value, 'g', 15);
}

QLabel *newLabel(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace baseset_detail

TForm_baseSet::TForm_baseSet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_baseSet"));
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The builders create members that the constructor uses further down, SpeedButton1 and the
    // three shipping boxes among them, so they have to run before the connections.
    PageControl1->addTab(buildBasicTab(), QStringLiteral("基本设置"));
    PageControl1->addTab(buildAdvancedTab(), QStringLiteral("高级"));
    PageControl1->addTab(buildDownloadTab(), QStringLiteral("订单下载"));
    PageControl1->setCurrentIndex(0);

    LabelHelp = new QLabel(QStringLiteral("需要帮助？"), this);
    LabelHelp->setObjectName(QStringLiteral("LabelHelp"));
    LabelHelp->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    LabelHelp->setCursor(Qt::PointingHandCursor);
    // A hidden widget takes no room in the layout, so the buttons below are placed as if the label
    // were not there.
    LabelHelp->hide();
    suitempBitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("suitempBitBtn1"),
                                    this);
    suitempBitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suitempBitBtn2"),
                                    this);
    // An auto-default button in a dialog can be pressed by Enter while an edit has the focus. With
    // this off for both buttons, Enter in a field does not confirm or cancel through them.
    suitempBitBtn1->setAutoDefault(false);
    suitempBitBtn2->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LabelHelp);
    bottom->addStretch();
    bottom->addWidget(suitempBitBtn1);
    bottom->addWidget(suitempBitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);

    connect(suitempBitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_baseSet::suitempBitBtn1Click));
    connect(suitempBitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_baseSet::suitempBitBtn2Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_baseSet::SpeedButton1Click));
    // The shipping names are fetched when a box is about to open, not when the dialog is built, so
    // opening the dialog does not wait for them.
    connect(DBComboBox4, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_baseSet::DBComboBox4DropDown));
    connect(DBComboBox5, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_baseSet::DBComboBox5DropDown));
    connect(DBComboBox6, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_baseSet::DBComboBox6DropDown));

    // The size it was drawn at, or the least that shows every control whole; the edits would
    // ask for room they have no use for (sixteen side by side ask for a window 1110 wide).
    setMinimumWidth(150);
    // expandedTo takes the larger value for width and height separately: a hint of 600 x 380 gives
    // 600 x 397. With larger fonts the window therefore grows instead of cutting controls off.
    setFixedSize(minimumSizeHint().expandedTo(QSize(587, 397)));
}

// Creates a check box and registers it under its column for showRecord and gather. The parent
// widget owns the box and the map merely points to it. A second call with the same column would
// replace the entry, leaving the first box on the page but out of reach of both.
QCheckBox *TForm_baseSet::newCheck(const QString &column, const QString &caption,
                                   QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(column);
    m_checks.insert(column, box);
    return box;
}

// Does for edits what newCheck does for check boxes; the column name becomes the object name and
// the key in m_edits.
QLineEdit *TForm_baseSet::newEdit(const QString &column, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(column);
    m_edits.insert(column, edit);
    return edit;
}

QCheckBox *TForm_baseSet::checkOf(const QString &column) const
{
    // An unknown column gives a null pointer, so a caller has to be sure of the name or test the
    // result.
    return m_checks.value(column);
}

QLineEdit *TForm_baseSet::editOf(const QString &column) const
{
    return m_edits.value(column);
}

QWidget *TForm_baseSet::buildBasicTab()
{
    using baseset_detail::newLabel;
    // Created without a parent; addTab in the constructor makes the tab widget its owner.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));

    SndBillOrder = NewTypingComboBox(QStringLiteral("SndBillOrder"), page);
    SndBillOrder->addItems({QStringLiteral("货品仓位"), QStringLiteral("货品编号"),
                            QStringLiteral("默认")});
    auto *orderRow = new QHBoxLayout;
    orderRow->addWidget(newLabel(QStringLiteral("配货单货品打印排序："), page));
    orderRow->addWidget(SndBillOrder);
    orderRow->addStretch();

    auto *options = new QGroupBox(QStringLiteral("选项"), page);
    options->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(options);
    grid->addWidget(newCheck(QStringLiteral("negativeStock"), QStringLiteral("允许负库存出库"),
                             options),
                    0, 0);
    grid->addWidget(newCheck(QStringLiteral("bWarningProfitAftSnd"),
                             QStringLiteral("发货确认后提示毛利"), options),
                    0, 1);
    grid->addWidget(newCheck(QStringLiteral("bWarningZeroCost"),
                             QStringLiteral("启用零成本发货提示"), options),
                    0, 2);
    grid->addWidget(newCheck(QStringLiteral("SkipPreView"), QStringLiteral("报表打印前不预览"),
                             options),
                    1, 0);
    grid->addWidget(newCheck(QStringLiteral("bRefuseCreateOrder"),
                             QStringLiteral("禁止可用库存为零货品建单"), options),
                    1, 1, 1, 2);

    // The parcel weight is kept on the page but not offered.
    auto *weightRow = new QHBoxLayout;
    QLabel *before = newLabel(QStringLiteral("重量超过"), page);
    // showRecord writes into this edit, so it must exist under this name although it is hidden.
    // gather does not read it: the weight travels unchanged in the copy of m_stored.
    QLineEdit *weight = newEdit(QStringLiteral("nMaxWeight"), page);
    QLabel *after = newLabel(QStringLiteral("克视为超重"), page);
    // The list mixes labels and an edit, and a braced list in a range loop needs one element type,
    // hence the casts to QWidget.
    for (QWidget *hidden : {static_cast<QWidget *>(before), static_cast<QWidget *>(weight),
                            static_cast<QWidget *>(after)}) {
        weightRow->addWidget(hidden);
        hidden->hide();
    }
    weightRow->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(orderRow);
    layout->addWidget(options);
    layout->addLayout(weightRow);
    layout->addStretch();
    return page;
}

QWidget *TForm_baseSet::buildAdvancedTab()
{
    using baseset_detail::newLabel;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));

    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(newLabel(QStringLiteral("数据备份路径："), page));
    pathRow->addWidget(newEdit(QStringLiteral("bakPath"), page), 1);
    pathRow->addWidget(SpeedButton1);

    auto *windowRow = new QHBoxLayout;
    windowRow->addWidget(newCheck(QStringLiteral("bHotKey"),
                                  QStringLiteral("禁用老板键（ctrl+W）"), page));
    windowRow->addWidget(newCheck(QStringLiteral("bHideTray"), QStringLiteral("最小化到托盘"),
                                  page));
    windowRow->addStretch();

    // Typing is limited to digits and signs, but an empty text or "5-" still fits the pattern. The
    // field is therefore passed on as text and not converted here.
    QLineEdit *pageSize = newEdit(QStringLiteral("nPageSize"), page);
    // Room for eleven digits plus 12 pixels for the frame and margins: with digits 7 pixels wide
    // the edit is 89 wide.
    pageSize->setFixedWidth(pageSize->fontMetrics().horizontalAdvance(u'0') * 11 + 12);
    // The keys of a whole number: digits and signs.
    pageSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9]*")), pageSize));
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(newLabel(QStringLiteral("每页显示"), page));
    pageRow->addWidget(pageSize);
    pageRow->addWidget(newLabel(QStringLiteral("条数据"), page));
    pageRow->addStretch();

    auto *points = new QGroupBox(page);
    points->setObjectName(QStringLiteral("GroupBox2"));
    // Both radio buttons have the group box as parent, which is what makes Qt treat them as one
    // exclusive pair.
    RadioButton1 = new QRadioButton(QStringLiteral("按交易额计算积分："), points);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(
        QStringLiteral("按单品设置计算积分(货品目录中设置商品可换算积分)"), points);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    QLineEdit *amount = newEdit(QStringLiteral("bScore_Value"), points);
    // The pattern below limits the number of digits, not the amount: 12000.5 can be typed. The
    // text reaches ConfirmBaseSettings as typed, through scoreValueText.
    amount->setToolTip(QStringLiteral("不能设置大于10000的值"));
    // A currency value: digits with up to four decimals.
    amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,15}(\\.\\d{0,4})?")), amount));
    amount->setFixedWidth(amount->fontMetrics().horizontalAdvance(u'0') * 10 + 12);
    // The pieces read as one sentence running through the edit and the check box, so their order
    // in the row is part of the wording.
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(RadioButton1);
    amountRow->addWidget(newLabel(QStringLiteral("每购物"), points));
    amountRow->addWidget(amount);
    amountRow->addWidget(newLabel(QStringLiteral("（"), points));
    amountRow->addWidget(newCheck(QStringLiteral("bIncludePostage"), QStringLiteral("含邮资"),
                                  points));
    amountRow->addWidget(newLabel(QStringLiteral("）元换算积分1分"), points));
    amountRow->addStretch();
    auto *pointsLayout = new QVBoxLayout(points);
    pointsLayout->addLayout(amountRow);
    pointsLayout->addWidget(RadioButton2);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(pathRow);
    layout->addLayout(windowRow);
    layout->addLayout(pageRow);
    layout->addWidget(newCheck(QStringLiteral("bScore"), QStringLiteral("开启积分功能"), page));
    layout->addWidget(points);
    layout->addStretch();
    return page;
}

QWidget *TForm_baseSet::buildDownloadTab()
{
    using baseset_detail::newLabel;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));

    auto *firstRow = new QHBoxLayout;
    firstRow->addWidget(newCheck(QStringLiteral("bSkipTaobaoCode"),
                                 QStringLiteral("导入自动忽略商家编码"), page));
    firstRow->addWidget(newCheck(QStringLiteral("FoldAdr"),
                                 QStringLiteral("合并买家详细地址（淘宝）"), page));
    firstRow->addStretch();

    // Both tag edits are as wide as these four characters in the dialog's font, plus 12 pixels.
    const int tagWidth = fontMetrics().horizontalAdvance(QStringLiteral("货品编号")) + 12;
    QLineEdit *head = newEdit(QStringLiteral("GoodsNOTagHead"), page);
    QLineEdit *tail = newEdit(QStringLiteral("GoodsNOTagTail"), page);
    head->setFixedWidth(tagWidth);
    tail->setFixedWidth(tagWidth);
    QLabel *note = newLabel(QStringLiteral("注:只支持浏览器插件"), page);
    note->setStyleSheet(QStringLiteral("color: red;"));
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(newCheck(QStringLiteral("bSearchGoodsNO"),
                               QStringLiteral("从交易名中提取货品编号，前缀："), page));
    tagRow->addWidget(head);
    tagRow->addWidget(newLabel(QStringLiteral("后缀："), page));
    tagRow->addWidget(tail);
    tagRow->addWidget(note);
    tagRow->addStretch();

    auto *styles = new QGridLayout;
    styles->addWidget(newLabel(QStringLiteral("货运方式匹配："), page), 0, 0);
    // Pointers to the three members let the loop set them by number. Round 0 creates DBComboBox4
    // next to the edit for SndStyle1_Shop, round 2 creates DBComboBox6 next to SndStyle3_Shop.
    DropDownComboBox **boxes[3] = {&DBComboBox4, &DBComboBox5, &DBComboBox6};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new DropDownComboBox(QStringLiteral("DBComboBox%1").arg(i + 4), page);
        // The same box is kept twice: by index for showRecord and gather, and as a named member
        // for the connections and drop-down handlers.
        m_styleBoxes[i] = *boxes[i];
        styles->addWidget(newEdit(baseset_detail::styleShopColumn(i), page), i, 1);
        styles->addWidget(newLabel(QStringLiteral("替换为"), page), i, 2);
        styles->addWidget(*boxes[i], i, 3);
    }
    // The shop name and its replacement share the spare width equally; the label columns keep
    // their own size.
    styles->setColumnStretch(1, 1);
    styles->setColumnStretch(3, 1);

    // Hidden below but still needed, because CheckColumns lists bIE8 and both loops look the box
    // up. The stored setting passes through it unchanged.
    QCheckBox *fastScan = newCheck(
        QStringLiteral("bIE8"),
        QStringLiteral("网页扫描启用加速模式（只适用于IE8浏览器环境下）"), page);
    fastScan->hide();
    auto *cleanRow = new QHBoxLayout;
    cleanRow->addWidget(newCheck(QStringLiteral("bAutoSpecDel"),
                                 QStringLiteral("智能剔除规格引导词"), page));
    cleanRow->addWidget(fastScan);
    cleanRow->addStretch();

    // Two rows of eight: 1-4 then 9-12 above, 5-8 then 13-16 below.
    auto *words = new QGroupBox(QStringLiteral("规格过滤引导词："), page);
    words->setObjectName(QStringLiteral("GroupBox3"));
    auto *wordGrid = new QGridLayout(words);
    for (int i = 0; i < 16; ++i) {
        // For i = 6 the row is (6 / 4) % 2 = 1 and the column 2 + 0 = 2, which places sSpecDel7
        // below. For i = 9 the row is 2 % 2 = 0 and the column 1 + 4 = 5, which places sSpecDel10
        // above.
        const int row = (i / 4) % 2;
        const int column = (i % 4) + (i / 8) * 4;
        wordGrid->addWidget(newEdit(baseset_detail::specColumn(i), words), row, column);
    }

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(firstRow);
    layout->addWidget(newCheck(QStringLiteral("bTradeNameAsGoodsName"),
                               QStringLiteral("交易名作为订单货品名（不建议勾选）"), page));
    layout->addWidget(newCheck(QStringLiteral("TaobaoCode2GoodsSpec"),
                               QStringLiteral("根据平台商家编码作为条码匹配库存货品"), page));
    layout->addLayout(tagRow);
    layout->addLayout(styles);
    layout->addLayout(cleanRow);
    layout->addWidget(words);
    layout->addStretch();
    return page;
}

void TForm_baseSet::showEvent(QShowEvent *event)
{
    // The base class handles the event first. Loading is tied to the first showing through
    // m_shown, since a later reload would overwrite what was typed.
    QDialog::showEvent(event);
    // A failure is shown and the window still opens.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_baseSet::FormShow()
{
    // Has to come first: the controls, the radio buttons and later gather all work from m_stored.
    m_stored = ReadBaseInfo();
    showRecord(m_stored);
    // A pending new row checks neither way of counting points.
    RadioButton1->setAutoExclusive(false);
    RadioButton2->setAutoExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive pair, so exclusivity is off while
    // the states are set. A stored ScoreStyle of 0 checks the first button and another value the
    // second; without a row both stay clear.
    RadioButton1->setChecked(m_stored.hasRow() && m_stored.ScoreStyle == 0);
    RadioButton2->setChecked(m_stored.hasRow() && m_stored.ScoreStyle != 0);
    // Switched back on after both states are set, so that a click on one button clears the other
    // again.
    RadioButton1->setAutoExclusive(true);
    RadioButton2->setAutoExclusive(true);
    // Runs last, so a failure here leaves the settings already on the screen. The result is needed
    // when OK is pressed.
    m_seller = EnsureUserInfoRow();
}

// Copies a record into the controls; gather is the way back. A setting added to one of them
// usually needs its counterpart in the other.
void TForm_baseSet::showRecord(const BaseInfoRecord &record)
{
    using namespace baseset_detail;
    for (const CheckColumn &check : CheckColumns)
        m_checks.value(QLatin1String(check.column))->setChecked(record.*check.field);
    for (const TextColumn &text : TextColumns)
        m_edits.value(QLatin1String(text.column))->setText(record.*text.field);
    for (int i = 0; i < 16; ++i)
        m_edits.value(specColumn(i))->setText(record.sSpecDel[i]);
    for (int i = 0; i < 3; ++i) {
        m_edits.value(styleShopColumn(i))->setText(record.SndStyleShop[i]);
        // The list of the box may still be empty, as it is filled on first opening. Setting the
        // edit text shows the stored name without a matching item.
        m_styleBoxes[i]->setEditText(record.SndStyleSoft[i]);
    }
    SndBillOrder->setEditText(record.SndBillOrder);
    // A pending new row shows its number fields empty.
    const bool filled = record.hasRow();
    // Without a row the record's numbers were not read from the database, so showing them would
    // present defaults as stored settings.
    m_edits.value(QStringLiteral("nPageSize"))
        ->setText(filled ? QString::number(record.nPageSize) : QString());
    m_edits.value(QStringLiteral("bScore_Value"))
        ->setText(filled ? MoneyFigure::of(record.bScore_Value).text() : QString());
    m_edits.value(QStringLiteral("nMaxWeight"))
        ->setText(filled ? numberText(record.nMaxWeight) : QString());
}

BaseSetValues TForm_baseSet::gather() const
{
    using namespace baseset_detail;
    BaseSetValues values;
    BaseInfoRecord &record = values.settings;
    // Starting from the stored record keeps what the lines below do not set, such as nMaxWeight
    // and ScoreStyle. With a blank record those would be lost on saving.
    record = m_stored;
    for (const CheckColumn &check : CheckColumns)
        record.*check.field = m_checks.value(QLatin1String(check.column))->isChecked();
    for (const TextColumn &text : TextColumns)
        record.*text.field = m_edits.value(QLatin1String(text.column))->text();
    for (int i = 0; i < 16; ++i)
        record.sSpecDel[i] = m_edits.value(specColumn(i))->text();
    for (int i = 0; i < 3; ++i) {
        record.SndStyleShop[i] = m_edits.value(styleShopColumn(i))->text();
        // Takes the text and not the index, so a name that is not in the list, or one shown before
        // the list was filled, is kept.
        record.SndStyleSoft[i] = m_styleBoxes[i]->currentText();
    }
    record.SndBillOrder = SndBillOrder->currentText();
    // Points value and page size are handed over as typed, next to the record. The record itself
    // still carries the old numbers, and ConfirmBaseSettings works out the new ones from the
    // texts.
    values.scoreValueText = m_edits.value(QStringLiteral("bScore_Value"))->text();
    values.seller = m_seller;
    values.pageSizeText = m_edits.value(QStringLiteral("nPageSize"))->text();
    // If neither way of counting is checked, as for a pending new row, this is false, the same as
    // for the first button.
    values.perGoodsScore = RadioButton2->isChecked();
    return values;
}

void TForm_baseSet::suitempBitBtn1Click()
{
    // Gets the stored record and seller beside the gathered values, so it has both the old and the
    // new state at hand.
    const BaseSetOutcome outcome = ConfirmBaseSettings(m_stored, m_seller, gather(), BaseSettings);
    // Written back before the message appears, so the field already shows the page size of the
    // outcome while the user reads it, whether or not the settings were saved.
    m_edits.value(QStringLiteral("nPageSize"))->setText(outcome.pageSizeText);
    dialogs().message(outcome.message);
    // Without a save the window stays open and keeps the entries, so the user can correct them and
    // press OK again.
    if (outcome.saved)
        accept();
}

void TForm_baseSet::suitempBitBtn2Click()
{
    // Drops what was typed, but a backup folder chosen with SpeedButton1 is already stored and
    // stays.
    reject();
}

void TForm_baseSet::SpeedButton1Click()
{
    // The folder is chosen by way of a file name: the user names a file in it and
    // BackupFolderOfFile derives the folder.
    const QString fileName =
        dialogs().saveFileName(QString(), QStringLiteral("MyBAK"), QString());
    // An empty name means the choice was cancelled; the path stays as it was.
    if (fileName.isEmpty())
        return;
    const BackupFolderChoice choice = BackupFolderOfFile(fileName);
    // A message here means the folder is not accepted, so it is shown and neither the edit nor the
    // stored path changes.
    if (!choice.message.isEmpty()) {
        dialogs().message(choice.message);
        return;
    }
    m_edits.value(QStringLiteral("bakPath"))->setText(choice.folder);
    // The returned record replaces m_stored, so a later gather and ConfirmBaseSettings start from
    // the state that includes the new path. Entries in the other controls are left alone, because
    // showRecord is not called.
    m_stored = StoreBackupPath(m_stored, choice.folder);
}

void TForm_baseSet::fillStyles(DropDownComboBox *box)
{
    // A filled list is kept for the life of the window.
    if (box->count() > 0)
        return;
    // If no names come back the box stays empty, its count stays 0, and the next opening asks
    // again.
    const QStringList styles = ShippingStyleNames();
    if (!styles.isEmpty())
        box->replaceItems(styles);
}

// Each of the three boxes has its own handler and its own list, so the names are read once for
// each box that is opened.
void TForm_baseSet::DBComboBox4DropDown()
{
    fillStyles(DBComboBox4);
}

void TForm_baseSet::DBComboBox5DropDown()
{
    fillStyles(DBComboBox5);
}

void TForm_baseSet::DBComboBox6DropDown()
{
    fillStyles(DBComboBox6);
}
