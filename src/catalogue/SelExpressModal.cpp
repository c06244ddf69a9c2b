/*
 * Lets the user choose a waybill style from a combo box and leaves the choice in SelTemplateStyle,
 * which the opener reads after the modal run: the confirmed text, or an empty string after the
 * cancel button.
 */
#include "catalogue/SelExpressModal.h"

#include "catalogue/CatalogueLists.h"
#include "catalogue/TemplatePickerParts.h"
#include "shell/ReportFiles.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QPushButton>

TForm_selExpressModal::TForm_selExpressModal(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("选择模板"));
    const TemplatePickerParts parts = BuildTemplatePicker(this, QStringLiteral("ComboBox1"));
    ComboBox1 = parts.box;
    BitBtn1 = parts.ok;
    BitBtn2 = parts.cancel;
    resize(284, 97);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_selExpressModal::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_selExpressModal::BitBtn2Click);
}

void TForm_selExpressModal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_selExpressModal::FormShow()
{
    // The items go in before the stored style is set: filling an empty combo box makes its first
    // item current, which would replace a text set earlier. A second run would append the styles
    // again, so showEvent ties this to the first show.
    ComboBox1->addItems(WaybillStyles());
    ComboBox1->setEditText(GetReportStyle(QStringLiteral("货运单")));
}

void TForm_selExpressModal::BitBtn1Click()
{
    SelTemplateStyle = ComboBox1->currentText();
    accept();
}

void TForm_selExpressModal::BitBtn2Click()
{
    SelTemplateStyle.clear();
    reject();
}
