/*
 * Builds the tick box and three text boxes that both class dialogs use for their numbering rule,
 * colours the boxes by the tick, and checks the typed numbers. The tick box is hooked to paint, so
 * a click recolours the boxes, and setTicked gives the same result from code. The two free
 * functions at the end serve the dialogs' confirm step and event filter.
 */
#include "goods/ClassNumberingBoxes.h"

#include "goods/GoodsClassRecords.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>

namespace classnumberingboxes_detail {

const QColor UnusedBoxColor(0xD4, 0xD0, 0xC8);

} // namespace classnumberingboxes_detail

void ClassNumberingBoxes::setTicked(bool ticked) const
{
    CheckBox1->setChecked(ticked);
    // toggled is emitted only when the state changes, so a call that keeps the state would not
    // repaint without this.
    paint();
}

void ClassNumberingBoxes::paint() const
{
    const QColor color =
        CheckBox1->isChecked() ? QColor(Qt::white) : classnumberingboxes_detail::UnusedBoxColor;
    for (QLineEdit *box : {suiEdit3, suiEdit4, suiEdit5}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, color);
        box->setPalette(palette);
    }
}

ClassNumberingBoxes NewClassNumberingBoxes(QWidget *owner)
{
    ClassNumberingBoxes boxes;
    boxes.group = new QGroupBox(owner);
    boxes.CheckBox1 = new QCheckBox(QStringLiteral("自定义商品编号"), boxes.group);
    boxes.CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    boxes.suiEdit3 = NewFilteredLineEdit(QStringLiteral("suiEdit3"), owner);
    boxes.suiEdit4 = NewFilteredLineEdit(QStringLiteral("suiEdit4"), owner);
    boxes.suiEdit5 = NewFilteredLineEdit(QStringLiteral("suiEdit5"), owner);
    auto *form = new QFormLayout(boxes.group);
    form->addRow(boxes.CheckBox1);
    form->addRow(QStringLiteral("前缀："), boxes.suiEdit3);
    form->addRow(QStringLiteral("后缀位："), boxes.suiEdit4);
    form->addRow(QStringLiteral("起始值："), boxes.suiEdit5);
    // The lambda copies the struct of pointers, since the local one is gone after the return. With
    // the group as context, the connection ends when the group is destroyed.
    QObject::connect(boxes.CheckBox1, &QCheckBox::toggled, boxes.group,
                     [boxes](bool) { boxes.paint(); });
    boxes.paint();
    return boxes;
}

bool CheckClassNumbers(QLineEdit *orderBox, const ClassNumberingBoxes &boxes)
{
    const struct
    {
        QLineEdit *box;
        const char *message;
    } checks[] = {{orderBox, "无效的排序！"},
                  {boxes.suiEdit4, "无效的后缀位数！"},
                  {boxes.suiEdit5, "无效的后缀起始值！"}};
    // Stops at the first bad box, so one message appears at a time. The prefix in suiEdit3 is not
    // checked.
    for (const auto &check : checks) {
        if (!IsOptionalWholeNumber(check.box->text())) {
            dialogs().message(QString::fromUtf8(check.message));
            return false;
        }
    }
    return true;
}

bool FocusButtonOnEnter(QObject *watched, QEvent *event, QWidget *button)
{
    if (!IsEnterKeyPress(event) || !qobject_cast<QLineEdit *>(watched))
        return false;
    // Focuses without clicking; the true result keeps the key from the text box and the dialog.
    button->setFocus();
    return true;
}
