/*
 * Turns the provider list window into a modal picker by embedding it, hiding its buttons and its
 * tab widget, and closing when it reports a pick.
 */
#include "catalogue/SelProvider.h"

#include "catalogue/Provide.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm_selProvider::TForm_selProvider(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("选择供应商"));
    List = new TForm_provide(this);
    List->OpenMode = QStringLiteral("选择");
    for (QPushButton *b : {List->BitBtn1, List->BitBtn2, List->BitBtn3, List->BitBtn4})
        b->hide();
    List->ComboBox1->setEditText(QStringLiteral("模糊查询"));
    // The picker shows no remark page.
    if (auto *pages = List->findChild<QTabWidget *>())
        pages->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
    resize(608, 434);
    connect(List, &TForm_provide::picked, this, [this] {
        // The name is copied before accept, so it is ready when the modal run returns; closing the
        // window otherwise leaves it unset here.
        SelProviderName = List->SelProviderName;
        accept();
    });
}
