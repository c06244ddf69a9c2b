/*
 * Builds the three buttons of a catalogue window, taking the first two captions from
 * CatalogueEditState so that they match what its finish() writes back later.
 */
#include "ui/CatalogueButtons.h"

#include "ui/CatalogueEditState.h"
#include "ui/DialogParts.h"

#include <QPushButton>

void NewCatalogueButtons(QWidget *parent, QPushButton *&add, QPushButton *&modify,
                         QPushButton *&remove)
{
    add = NewNamedButton(CatalogueEditState::newCaption(), QStringLiteral("BitBtn1"), parent);
    modify = NewNamedButton(CatalogueEditState::modifyCaption(), QStringLiteral("BitBtn2"), parent);
    remove = NewNamedButton(QStringLiteral("删除[&D]"), QStringLiteral("BitBtn3"), parent);
}
