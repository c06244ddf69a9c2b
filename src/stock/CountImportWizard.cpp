/*
 * Carries checked rows from a derived wizard to the database and builds the window frame around
 * them. The derived wizard adds its pages, turns its file into CountLine rows and passes them to
 * checkRows, which fills both result lists and keeps the accepted rows in m_accepted. BitBtn3Click
 * later writes those kept rows through importCounts, so the check has to run before the import,
 * and clearResults in between leaves no rows to write. Imported carries the result back to the
 * opener.
 */
#include "stock/CountImportWizard.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace countimportwizard_detail {

// The picture on the wizard's left.
QPixmap sidePicture(const QStyle *style)
{
    // A new QPixmap holds undefined pixels, so the gradient has to cover the whole rectangle
    // before the icon is drawn on it.
    QPixmap pixmap(120, 300);
    QPainter painter(&pixmap);
    QLinearGradient fill(0, 0, 0, pixmap.height());
    fill.setColorAt(0, QColor(32, 74, 135));
    fill.setColorAt(1, QColor(114, 159, 207));
    painter.fillRect(pixmap.rect(), fill);
    const QPixmap icon = style->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48);
    // Centres the icon across the picture: (120 - 48) / 2 puts its left edge at 36. The 48 has to
    // stay equal to the size requested for the icon.
    painter.drawPixmap((pixmap.width() - 48) / 2, 40, icon);
    return pixmap;
}

QTreeWidget *newList(const QString &name, const QStringList &titles, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(titles);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    return list;
}

} // namespace countimportwizard_detail

const QString CountImportWizard::MissingFileMessage =
    QStringLiteral("您要导入的文件不存在，请重新选择！");

// CustomizeWindowHint switches off the default title bar hints, which is why the title and the
// close button are asked for by name. PageControl1 starts without pages; the derived class adds
// them.
CountImportWizard::CountImportWizard(const QString &caption, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(countimportwizard_detail::sidePicture(style()));
    Image1->setAlignment(Qt::AlignTop);
    body->addWidget(Image1);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body->addWidget(PageControl1, 1);
    layout->addLayout(body, 1);

    BitBtn1 = NewNamedButton(QStringLiteral("上一步"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("下一步"), QStringLiteral("BitBtn2"), this);
    BitBtn3 = NewNamedButton(QStringLiteral("完成"), QStringLiteral("BitBtn3"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("取消"), QStringLiteral("BitBtn4"), this);
    // Enter in a field of the pages moves on or does nothing; it never presses a button.
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        button->setAutoDefault(false);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2, BitBtn3, BitBtn4}));

    // BitBtn1Click and BitBtn2Click are pure virtual here, so a click reaches the derived wizard's
    // own version.
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &CountImportWizard::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &CountImportWizard::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &CountImportWizard::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, &CountImportWizard::BitBtn4Click);
    resize(620, 420);
}

// Sets ListView2 and ListView3, which are null until then. clearResults and checkRows use both
// without a test, so a derived wizard must call this before either of them.
QWidget *CountImportWizard::newResultPage()
{
    using countimportwizard_detail::newList;
    auto *page = new QWidget(PageControl1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("以下可以成功导入的明细："), page));
    ListView2 = newList(QStringLiteral("ListView2"),
                        {QStringLiteral("条码"), QStringLiteral("数量")}, page);
    ListView2->setColumnWidth(0, 200);
    layout->addWidget(ListView2, 1);
    layout->addWidget(new QLabel(QStringLiteral("以下由于错误不可以成功导入的明细："), page));
    ListView3 = newList(QStringLiteral("ListView3"), {QStringLiteral("错误信息")}, page);
    layout->addWidget(ListView3, 1);
    return page;
}

// Both early returns leave the earlier text in `pathField`, so a caller has to go by the returned
// path and not by what the field shows.
QString CountImportWizard::browseInto(QLineEdit *pathField, const QString &filter)
{
    const QString path = dialogs().openFileName(QStringLiteral("打开"), QString(), filter);
    if (path.isEmpty())
        return {};
    if (!QFileInfo::exists(path)) {
        dialogs().error(MissingFileMessage);
        pathField->setFocus();
        return {};
    }
    pathField->setText(path);
    return path;
}

// The index follows the order in which the derived wizard added its pages. BitBtn4 is not touched,
// so cancelling does not depend on the page.
void CountImportWizard::showPage(int index, bool back, bool next, bool finish)
{
    PageControl1->setCurrentIndex(index);
    BitBtn1->setEnabled(back);
    BitBtn2->setEnabled(next);
    BitBtn3->setEnabled(finish);
}

void CountImportWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not reset the result. A show made by the program starts a new run, so a
    // true left from an earlier one is dropped.
    if (!event->spontaneous())
        Imported = false;
}

// The kept rows and the two lists go together, so that the rows shown are the rows an import would
// write.
void CountImportWizard::clearResults()
{
    m_accepted.clear();
    ListView2->clear();
    ListView3->clear();
}

bool CountImportWizard::checkRows(const QList<CountLine> &lines, const QString &emptyBarcodeRefusal,
                                  QWidget *progressOwner)
{
    // Clearing comes first, so an exception during the check cannot leave the rows of an earlier
    // file ready for import.
    clearResults();
    CountCheck check;
    {
        // The braces end `progress` before the lists are filled and a stop message may open;
        // `check` is declared outside them because it is still needed then.
        auto progress = ShowImportProgress(progressOwner, int(lines.size()),
                                           QStringLiteral("正在获取数据，请稍候"));
        // The check runs through without letting other events in between its rows.
        check = CheckCountLines(lines, emptyBarcodeRefusal, [&progress] { progress->stepHeld(); });
    }
    // A stopped check also fills m_accepted and the lists, with the rows before the stop: a stop
    // at row 5 keeps what was accepted up to row 4. The caller must go by the returned false, not
    // by the filled lists.
    m_accepted = check.accepted;
    for (const CountEntry &entry : std::as_const(check.accepted))
        ListView2->addTopLevelItem(new QTreeWidgetItem({entry.barcode, entry.quantity}));
    for (const QString &refusal : std::as_const(check.refused))
        ListView3->addTopLevelItem(new QTreeWidgetItem({refusal}));
    if (!check.complete()) {
        dialogs().error(CountCheckStopMessage(check));
        return false;
    }
    return true;
}

bool CountImportWizard::importCounts(CountImportMode mode)
{
    CountImportOutcome outcome;
    // `progress` lives inside the try block, so it has ended before either error dialog opens. The
    // message can say that no count changed because ImportCounts writes its rows in one
    // transaction.
    try {
        auto progress = ShowImportProgress(this, int(m_accepted.size()),
                                           QStringLiteral("正在导入数据，请稍候"));
        outcome = ImportCounts(m_accepted, mode, [&progress] { progress->stepHeld(); });
    } catch (const std::exception &e) {
        dialogs().error(QStringLiteral("导入失败，所有货品的盘点数量都没有改变。\n%1")
                            .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // No exception, yet nothing written: adding met a stored count that is not a number, or a sum
    // that cannot be kept.
    if (!outcome.written) {
        dialogs().error(BrokenCountMessage(outcome));
        return false;
    }
    return true;
}

bool CountImportWizard::ImportCountsReplace()
{
    return importCounts(CountImportMode::Replace);
}

bool CountImportWizard::ImportCountsAdd()
{
    return importCounts(CountImportMode::Add);
}

void CountImportWizard::BitBtn3Click()
{
    const bool written = CountImportModeOf(ImportMode) == CountImportMode::Replace
                             ? ImportCountsReplace()
                             : ImportCountsAdd();
    // The wizard stays open and m_accepted is unchanged, so the user can press the button again or
    // go back.
    if (!written)
        return;
    // Set before accept(), so that slots on the dialog's accepted and finished signals already see
    // it.
    Imported = true;
    accept();
}

void CountImportWizard::BitBtn4Click()
{
    // Closing with Esc or the title bar calls reject() without passing here; Imported is then
    // still false from showEvent.
    Imported = false;
    reject();
}
