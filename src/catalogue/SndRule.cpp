/*
 * Builds a tabbed dialog of keyword fields and shipping-style boxes, and fills the style boxes
 * from the database. The constructor creates the widgets once, the first page inline and the three
 * address pages through addressPage. Style boxes come from styleBox, which also enters them in
 * StyleBoxes, and that list links construction to loading. Showing the window runs FormShow, which
 * reads zt_SndStyle and refills each box in the list.
 */
#include "catalogue/SndRule.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm_SndRule::TForm_SndRule(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_SndRule"));
    setWindowTitle(QStringLiteral("发货方式匹配规则"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto *first = new QWidget(PageControl1);
    auto *firstLayout = new QGridLayout(first);
    firstLayout->addWidget(new QLabel(QStringLiteral("默认情况下，所有的订单采用："), first), 0, 0,
                           1, 2);
    Rule0 = styleBox(QStringLiteral("Rule0"), first);
    firstLayout->addWidget(Rule0, 0, 2, 1, 2);
    firstLayout->addWidget(new QLabel(QStringLiteral("当订单备注信息中："), first), 1, 0, 1, 4);
    // Pair i sits in grid row i + 1, because rows 0 and 1 hold the default style and the heading.
    // The four pairs take rows 2 to 5, which leaves row 6 for the button.
    for (int i = 1; i <= 4; ++i) {
        auto *key = new QLineEdit(first);
        key->setObjectName(QStringLiteral("Rule1_Key%1").arg(i));
        Rule1_Keys << key;
        QComboBox *style = styleBox(QStringLiteral("Rule1_Snd%1").arg(i), first);
        Rule1_Snds << style;
        firstLayout->addWidget(new QLabel(QStringLiteral("包含："), first), i + 1, 0);
        firstLayout->addWidget(key, i + 1, 1);
        firstLayout->addWidget(new QLabel(QStringLiteral("采用："), first), i + 1, 2);
        firstLayout->addWidget(style, i + 1, 3);
    }
    auto *save = new QPushButton(QStringLiteral("保存"), first);
    save->setObjectName(QStringLiteral("Button1"));
    connect(save, &QPushButton::clicked, this, &TForm_SndRule::Button1Click);
    firstLayout->addWidget(save, 6, 3, Qt::AlignRight);
    firstLayout->setRowStretch(7, 1);
    PageControl1->addTab(first, QStringLiteral("默认规则"));

    // An address page uses 36 key numbers, so the first numbers step by 36: 5 to 40, 41 to 76 and
    // 77 to 112. Keys 1 to 4 and styles 1 to 4 belong to the first page.
    PageControl1->addTab(addressPage(2, 5, 5), QStringLiteral("补充规则一"));
    PageControl1->addTab(addressPage(3, 41, 6), QStringLiteral("补充规则二"));
    PageControl1->addTab(addressPage(4, 77, 7), QStringLiteral("补充规则三"));

    BtnClose = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(BtnClose, 0, Qt::AlignRight);
}

// FormShow reaches the boxes only through StyleBoxes, so a style box made any other way would stay
// without items.
QComboBox *TForm_SndRule::styleBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setMinimumWidth(120);
    StyleBoxes << box;
    return box;
}

// One address rule: 18 keywords that must occur, 18 that must not, and its style.
QWidget *TForm_SndRule::addressPage(int rule, int firstKey, int styleNumber)
{
    auto *page = new QWidget(PageControl1);
    auto *layout = new QVBoxLayout(page);
    int key = firstKey;
    for (const QString &caption :
         {QStringLiteral("当地址信息包含："), QStringLiteral("且不包含：")}) {
        layout->addWidget(new QLabel(caption, page));
        auto *grid = new QGridLayout;
        // The key number runs on across both groups while i restarts: rule 2 gets keys 5 to 22,
        // then 23 to 40, each group as three rows of six.
        for (int i = 0; i < 18; ++i, ++key) {
            auto *edit = new QLineEdit(page);
            edit->setObjectName(QStringLiteral("Rule%1_Key%2").arg(rule).arg(key));
            grid->addWidget(edit, i / 6, i % 6);
        }
        layout->addLayout(grid);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("采用："), page));
    bottom->addWidget(styleBox(QStringLiteral("Rule%1_Snd%2").arg(rule).arg(styleNumber), page));
    bottom->addStretch();
    // Its rule is not stored, so the button has nothing to do.
    bottom->addWidget(new QPushButton(QStringLiteral("保存"), page));
    layout->addLayout(bottom);
    layout->addStretch();
    return page;
}

void TForm_SndRule::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_SndRule::FormShow()
{
    // The query runs before any box is cleared, so a failure leaves the boxes as they were. The
    // exception ends here as a message and does not pass through showEvent into Qt's event
    // handling.
    try {
        const Db::Rows styles =
            Db::select(MainConnStr, QStringLiteral("select Style from zt_SndStyle"));
        for (QComboBox *box : std::as_const(StyleBoxes)) {
            box->clear();
            for (const QSqlRecord &style : styles)
                box->addItem(style.value(0).toString());
            // Qt selects the first item added to an empty box; -1 takes that back, so the box
            // starts blank.
            box->setCurrentIndex(-1);
        }
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
}

void TForm_SndRule::Button1Click()
{
    // The default rule is read but no table holds rules, so it is not kept.
}
