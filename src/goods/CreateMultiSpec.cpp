/*
 * Lets the user tick colours and variants in two lists and joins them into combined texts. The
 * lists are filled on the first show and refilled by the keyword typed above each, which also
 * drops the ticks of that list. Confirming collects the ticked texts, passes them through
 * CombineColorsAndSpecs and closes the dialog. The caller then reads the public result members,
 * testing CombinationCount first.
 */
#include "goods/CreateMultiSpec.h"

#include "goods/GoodsRecord.h"
#include "platform/text/TextUtil.h"
#include "ui/Guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace createmultispec_detail {

QTreeWidget *newTickList(const QString &name, const QString &title, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(1);
    list->setHeaderLabels({title});
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setMinimumSize(160, 260);
    return list;
}

QGroupBox *listGroup(const QString &title, QLineEdit *keyword, QTreeWidget *list, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *keywordRow = new QHBoxLayout;
    keywordRow->addWidget(new QLabel(QStringLiteral("关键词："), group));
    keywordRow->addWidget(keyword);
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(keywordRow);
    layout->addWidget(list);
    return group;
}

// Refills a list with the trimmed, non-empty values, all unticked. Items added before a
// failing read stay.
void fillTickList(QTreeWidget *list, const QStringList &values)
{
    list->clear();
    for (const QString &value : values) {
        const QString text = Text::trim(value);
        if (text.isEmpty())
            continue;
        // Constructed with the list as parent, the item is appended to it and owned by it, and the
        // next clear deletes it.
        auto *item = new QTreeWidgetItem(list, {text});
        // Replaces the default flags, which would also allow dragging and dropping. The check
        // state set next is what makes the tick box appear.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

QStringList tickedTexts(const QTreeWidget *list)
{
    QStringList texts;
    // Items past the limit are ignored even when ticked: of 1200 items, those at index 1000 to
    // 1199 are not looked at.
    const int examined = qMin(list->topLevelItemCount(), TForm_CreateMultiSpec::ListLimit);
    for (int i = 0; i < examined; ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            texts.append(Text::trim(item->text(0)));
    }
    return texts;
}

} // namespace createmultispec_detail

TForm_CreateMultiSpec::TForm_CreateMultiSpec(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("组合颜色规格"));
    buildUi();
}

void TForm_CreateMultiSpec::buildUi()
{
    using namespace createmultispec_detail;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ListView2 = newTickList(QStringLiteral("ListView2"), QStringLiteral("颜色"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    ListView1 = newTickList(QStringLiteral("ListView1"), QStringLiteral("规格"), this);
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Push buttons in a dialog are auto-default, so Enter in a keyword box would otherwise click
    // 确定[&O].
    for (QPushButton *button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);

    auto *lists = new QHBoxLayout;
    lists->addWidget(listGroup(QStringLiteral("颜色"), Edit1, ListView2, this));
    lists->addWidget(listGroup(QStringLiteral("规格"), Edit2, ListView1, this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(Edit1, &QLineEdit::textChanged, this,
            Guarded(this, &TForm_CreateMultiSpec::Edit1Change));
    connect(Edit2, &QLineEdit::textChanged, this,
            Guarded(this, &TForm_CreateMultiSpec::Edit2Change));
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CreateMultiSpec::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_CreateMultiSpec::BitBtn2Click));
}

void TForm_CreateMultiSpec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filling again on a later show would lose the ticks.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_CreateMultiSpec::FormShow()
{
    createmultispec_detail::fillTickList(ListView1, GoodsChoices(GoodsChoiceList::Spec));
    createmultispec_detail::fillTickList(ListView2, GoodsChoices(GoodsChoiceList::Color));
}

void TForm_CreateMultiSpec::Edit1Change()
{
    // The choices are read before fillTickList runs, so the old items stay if that read throws.
    createmultispec_detail::fillTickList(
        ListView2, GoodsChoicesContaining(GoodsChoiceList::Color, Edit1->text()));
}

void TForm_CreateMultiSpec::Edit2Change()
{
    createmultispec_detail::fillTickList(
        ListView1, GoodsChoicesContaining(GoodsChoiceList::Spec, Edit2->text()));
}

void TForm_CreateMultiSpec::BitBtn1Click()
{
    // Confirming with nothing ticked is accepted too; it gives no combinations and a count of 0.
    SpecTexts = createmultispec_detail::tickedTexts(ListView1);
    ColorTexts = createmultispec_detail::tickedTexts(ListView2);
    Combinations = CombineColorsAndSpecs(ColorTexts, SpecTexts);
    CombinationCount = int(Combinations.size());
    accept();
}

void TForm_CreateMultiSpec::BitBtn2Click()
{
    // Only the count is reset; the three text lists may still hold an earlier confirmation.
    CombinationCount = 0;
    reject();
}

QStringList CombineColorsAndSpecs(const QStringList &colorTexts, const QStringList &specTexts)
{
    // Needed because the loops below yield nothing when either list is empty; ticking only the
    // variants S and M gives S and M.
    if (colorTexts.isEmpty())
        return specTexts;
    if (specTexts.isEmpty())
        return colorTexts;
    QStringList combinations;
    // One entry for each pair, such as 6 for 2 colours and 3 variants; equal texts are not merged.
    combinations.reserve(colorTexts.size() * specTexts.size());
    for (const QString &spec : specTexts) {
        for (const QString &color : colorTexts)
            combinations.append(color + spec);
    }
    return combinations;
}
