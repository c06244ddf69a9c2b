/*
 * Builds the common body of a template picker and hands back its box and buttons; it connects no
 * signals, so the calling dialog decides what the buttons do.
 */
#include "catalogue/TemplatePickerParts.h"

#include "ui/DialogParts.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TemplatePickerParts BuildTemplatePicker(QDialog *dialog, const QString &boxName)
{
    TemplatePickerParts parts;
    parts.box = new QComboBox;
    parts.box->setObjectName(boxName);
    parts.box->setEditable(true);
    auto *group = NewGroupAround(QStringLiteral("选择模板："), parts.box, dialog);
    parts.ok = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), dialog);
    parts.cancel = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), dialog);
    // Becomes the dialog's top-level layout, so the dialog must not have one yet: Qt refuses a
    // second.
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(group);
    layout->addLayout(NewRightAlignedRow({parts.ok, parts.cancel}));
    return parts;
}
