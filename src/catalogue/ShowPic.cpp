/*
 * Shows one goods item in a dialog, with its details in a grid, its pictures in the middle and its
 * remark on the right. FormShow fills all three from GoodsNumber on the first show, so the number
 * has to be set before that. GoodsDetailRows pairs the captions of a fixed table with the values
 * of the goods row and needs no window. The button hands the current picture to the desktop's own
 * viewer.
 */
#include "catalogue/ShowPic.h"

#include "catalogue/PicturePane.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "ui/Guarded.h"
#include "ui/RecordTableModel.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace showpic_detail {

// Must not be less than the number of entries in Rows. With 28 entries the last two grid rows stay
// blank; an entry beyond the grid's end would not be shown.
constexpr int GridRows = 30;

// Caption and field of each row; an empty caption stands for a custom price's caption.
struct DetailRow
{
    // Written as UTF-8 and decoded that way in GoodsDetailRows.
    const char *caption;
    // A column of zt_Goods, looked up by name in the row that was read.
    const char *field;
    // 0 means the caption above is used; 1 to 3 is the number passed to GetUserPriceCaption.
    int customPrice;
};

// The order here is the order in the grid, since FormShow puts entry n into row n.
const DetailRow Rows[] = {
    {"类别", "Class", 0},
    {"编号", "GoodsNO", 0},
    {"名称", "Name", 0},
    {"规格", "Spec", 0},
    {"单位", "Unit", 0},
    {"零售价", "Price_detail", 0},
    {"进货价", "Price_cost", 0},
    {"会员价", "Price_member", 0},
    {"批发价", "Price_wholesale", 0},
    {"", "Price1", 1},
    {"", "Price2", 2},
    {"", "Price3", 3},
    {"状态", "Status", 0},
    {"仓位", "Stock_Place", 0},
    {"供应商", "Provider", 0},
    {"产地", "producingArea", 0},
    {"保质期", "KeepTime", 0},
    {"警戒库存", "Stocks_warning", 0},
    {"重量", "weight", 0},
    {"提成", "nDedute", 0},
    {"积分", "nScore", 0},
    {"条码", "barCode", 0},
    {"初始库存", "Stock", 0},
    {"拼音码", "pyCode", 0},
    {"备注", "Remark", 0},
    {"交易名1", "Trade_name", 0},
    {"交易名2", "Trade_name2", 0},
    {"交易名3", "Trade_name3", 0},
};

// Changes only the weight of the label's own font, so family and size stay those of the window.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace showpic_detail

// Gives one pair for every entry of Rows even when the goods number is unknown; the captions are
// then there with empty values. If several rows share the number, the one with the lowest RecID is
// used.
QList<QPair<QString, QString>> GoodsDetailRows(const QString &goodsNo)
{
    const Db::Rows goods = Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM zt_Goods WHERE GoodsNO = ? ORDER BY RecID"),
        {goodsNo});
    QList<QPair<QString, QString>> rows;
    for (const auto &row : showpic_detail::Rows) {
        // For Price2 the table holds 2, so the caption is the one set for the second custom price
        // and the empty text is not used.
        const QString caption = row.customPrice > 0 ? GetUserPriceCaption(row.customPrice)
                                                    : QString::fromUtf8(row.caption);
        // first() must not be called on an empty list, so the test comes before each access.
        const QString value =
            goods.isEmpty()
                ? QString()
                : RecordTableModel::valueText(goods.first().value(QString::fromLatin1(row.field)));
        // The blank in front is part of the caption returned: a caller looking for a row has to
        // compare with " 名称", not "名称".
        rows.append({u' ' + caption, value});
    }
    return rows;
}

TForm_ShowPic::TForm_ShowPic(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_ShowPic"));
    setWindowTitle(QStringLiteral("货品信息"));
    resize(860, 520);
    buildUi();
}

void TForm_ShowPic::buildUi()
{
    // Has no parent yet; adding it to the page's layout below gives it one, and with it an owner.
    StringGrid1 = new QTableWidget(showpic_detail::GridRows, 2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 60);
    StringGrid1->setColumnWidth(1, 230);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The background is the palette's tooltip colour, so no colour is fixed in the code.
    QPalette info = StringGrid1->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    StringGrid1->setPalette(info);
    auto *detailPage = new QWidget;
    auto *detailLayout = new QVBoxLayout(detailPage);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(showpic_detail::heading(QStringLiteral("商品信息"), detailPage));
    detailLayout->addWidget(StringGrid1, 1);
    auto *pages = new QTabWidget(this);
    pages->setTabPosition(QTabWidget::South);
    pages->addTab(detailPage, QStringLiteral("明细"));
    pages->setFixedWidth(320);

    // The pane receives the options in its constructor, so they are completed first.
    PicturePane::Options pictures;
    pictures.templateName = QStringLiteral("PicJS4.txt");
    pictures.withStatus = true;
    Pictures = new PicturePane(pictures, this);
    Pictures->setObjectName(QStringLiteral("Pictures"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("打开图片"));
    SpeedButton1->setToolTip(QStringLiteral("打开图片"));
    SpeedButton1->setAutoRaise(true);
    auto *middle = new QVBoxLayout;
    middle->addWidget(showpic_detail::heading(QStringLiteral("图片"), this));
    middle->addWidget(Pictures, 1);
    middle->addWidget(SpeedButton1, 0, Qt::AlignLeft);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto *right = new QVBoxLayout;
    right->addWidget(showpic_detail::heading(QStringLiteral("备注"), this));
    right->addWidget(Memo1, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(middle, 1);
    layout->addLayout(right);

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_ShowPic::SpeedButton1Click));
}

void TForm_ShowPic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_ShowPic::FormShow()
{
    Pictures->LoadGoodsPictures(GoodsNumber);
    const QList<QPair<QString, QString>> rows = GoodsDetailRows(GoodsNumber);
    for (int row = 0; row < rows.size(); ++row) {
        // The grid takes ownership of the items, so they are not deleted here.
        StringGrid1->setItem(row, 0, new QTableWidgetItem(rows.at(row).first));
        StringGrid1->setItem(row, 1, new QTableWidgetItem(rows.at(row).second));
    }
    // Read by a query of its own, so the box gets the stored text without the formatting that
    // valueText gives the grid. The same order by RecID picks the same goods row as the grid.
    Memo1->setPlainText(Db::scalar(MainConnStr,
                                   QStringLiteral("SELECT Remark FROM zt_Goods WHERE GoodsNO = ? "
                                                  "ORDER BY RecID LIMIT 1"),
                                   {GoodsNumber})
                            .toString());
}

void TForm_ShowPic::SpeedButton1Click()
{
    // Only a picture file of the picture folder is handed to the desktop.
    const QString picture = Pictures->currentPicturePath();
    // The path is empty when there is no picture to open, and the click then does nothing.
    // fromLocalFile builds a proper file address, so a # or % in the file name is taken literally.
    if (!picture.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(picture));
}
