/*
 * Gives the memo window its object name, title and starting size.
 */
#include "intake/capture/Showcode.h"

TForm_ShowCode::TForm_ShowCode(QWidget *owner)
    : TForm_ShowMemo(owner)
{
    setObjectName(QStringLiteral("Form_ShowCode"));
    setWindowTitle(QStringLiteral("提示："));
    resize(474, 340);
}
