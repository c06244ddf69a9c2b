/*
 * Lets the user pick an SMS template title and remembers the picked index for the stage in
 * CallerStage. FormShow fills the box and restores the index on the first show, so CallerStage
 * must be set before then; later changes are stored at once, and BitBtn1Click hands the title over
 * in SelSmsTitle.
 */
#include "catalogue/SelSmsModal.h"

#include "catalogue/CatalogueLists.h"
#include "catalogue/TemplatePickerParts.h"
#include "core/DataHelpers.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QPushButton>

TForm_selSmsModal::TForm_selSmsModal(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("短信模板"));
    const TemplatePickerParts parts = BuildTemplatePicker(this, QStringLiteral("suiComboBox1"));
    suiComboBox1 = parts.box;
    BitBtn1 = parts.ok;
    BitBtn2 = parts.cancel;
    resize(285, 112);
    connect(suiComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(this, &TForm_selSmsModal::suiComboBox1Change)(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_selSmsModal::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_selSmsModal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_selSmsModal::FormShow()
{
    // Filling an empty combo box can select its first item and raise currentIndexChanged; without
    // the flag, suiComboBox1Change would overwrite the stored index before it is read below.
    m_loading = true;
    suiComboBox1->addItems(SmsTemplateTitles());
    int index = -1;
    const QString key = SmsPickerStyleKey(CallerStage);
    // A stage without a key has nothing stored, so index stays -1.
    if (!key.isEmpty())
        index = LoadStyleValue(key, -1);
    // An index beyond the list selects nothing.
    suiComboBox1->setCurrentIndex(index >= 0 && index < suiComboBox1->count() ? index : -1);
    if (suiComboBox1->currentIndex() < 0)
        suiComboBox1->setEditText(QString());
    m_loading = false;
}

void TForm_selSmsModal::suiComboBox1Change()
{
    if (m_loading)
        return;
    const QString key = SmsPickerStyleKey(CallerStage);
    if (!key.isEmpty())
        SaveStyleValue(key, suiComboBox1->currentIndex(), SmsPickerStyleRemark(CallerStage));
}

void TForm_selSmsModal::BitBtn1Click()
{
    SelSmsTitle = suiComboBox1->currentText();
    accept();
}
