#pragma once

#include "stock/CountImportWizard.h"

#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

// The rows of a wizard's list: "first|second" for a two-column list, the text for one column.
inline QStringList wizardRowTexts(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        texts.append(list->columnCount() > 1 ? item->text(0) + u'|' + item->text(1)
                                             : item->text(0));
    }
    return texts;
}

// 上一步, 下一步 and 完成 as "+" (enabled) or "-".
inline QString wizardButtons(const CountImportWizard &wizard)
{
    QString states;
    for (const QPushButton *button : {wizard.BitBtn1, wizard.BitBtn2, wizard.BitBtn3})
        states += button->isEnabled() ? u'+' : u'-';
    return states;
}
