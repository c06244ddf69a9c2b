/*
 * Asks for a workbook and one of its sheets, and hands both over as public fields once 确定 has
 * accepted them. A path reaches showSheetNames by browsing, by typing or by leaving the edit box,
 * and m_readPath holds the last path dealt with, so that leaving the box does not read it again. A
 * derived class learns the outcome through setChosen and can add its own condition in
 * checkOwnChoice. Reading errors travel as exceptions from loadSheetNames, except while typing,
 * where they are held back.
 */
#include "ui/WorkbookChooser.h"

#include "platform/dialogs/UserDialogs.h"
#include "platform/sheet/SheetReader.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace workbookchooser_detail {

const QString missingFile = QStringLiteral("您要导入的数据不存在！");

} // namespace workbookchooser_detail

WorkbookChooser::WorkbookChooser(const QString &name, const QString &caption, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("请选择Excel文件："), this), 0, 0);
    suiEdit1 = new QLineEdit(this);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    grid->addWidget(suiEdit1, 0, 1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    grid->addWidget(SpeedButton1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("请选择数据表(Sheet)："), this), 1, 0);
    suiComboBox1 = new QComboBox(this);
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    suiComboBox1->setEditable(true);
    // A sheet name may be typed as well as picked; NoInsert keeps typed text out of the list.
    suiComboBox1->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(suiComboBox1, 1, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    suiButton1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("取消[&C]"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &WorkbookChooser::SpeedButton1Click));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &WorkbookChooser::suiButton1Click));
    connect(suiButton2, &QPushButton::clicked, this, &WorkbookChooser::suiButton2Click);
    connect(suiEdit1, &QLineEdit::textChanged, this, &WorkbookChooser::suiEdit1Change);
    connect(suiEdit1, &QLineEdit::editingFinished, this,
            Guarded(this, &WorkbookChooser::suiEdit1Exit));
}

void WorkbookChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // must not wipe a result. A show by the program starts a new run, so leaving by the close box
    // counts as not chosen.
    if (!event->spontaneous())
        setChosen(false);
}

void WorkbookChooser::SpeedButton1Click()
{
    const QString path = dialogs().openFileName(QStringLiteral("打开"), QString(),
                                                QStringLiteral("Excel 文件 (*.xls *.xlsx *.csv)"));
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        dialogs().warning(workbookchooser_detail::missingFile);
        return;
    }
    {
        // With its signals on, setText would run suiEdit1Change, and the file would be read there
        // and then again by loadSheetNames below.
        const QSignalBlocker quiet(suiEdit1);
        suiEdit1->setText(path);
    }
    loadSheetNames(path);
}

void WorkbookChooser::suiEdit1Change()
{
    // A path typed or pasted lists its sheets as soon as it names a file; a file that cannot
    // be read says so only once the box is left, not at every key.
    const QString path = suiEdit1->text();
    if (path == m_readPath || !QFileInfo(path).isFile())
        return;
    QString error;
    const QStringList names = Sheet::sheetNames(path, &error);
    // On an error m_readPath stays as it was, so suiEdit1Exit still sees a new path and reports
    // the fault.
    if (error.isEmpty())
        showSheetNames(path, names);
}

void WorkbookChooser::suiEdit1Exit()
{
    if (!suiEdit1->text().isEmpty() && suiEdit1->text() != m_readPath)
        loadSheetNames(suiEdit1->text());
}

void WorkbookChooser::loadSheetNames(const QString &path)
{
    // A path is read, or its fault told, once: leaving the box again (for 取消, say) does not
    // tell the same fault a second time.
    m_readPath = path;
    QString error;
    const QStringList names = Sheet::sheetNames(path, &error);
    // An unreadable workbook keeps the list of the last one read.
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    showSheetNames(path, names);
}

void WorkbookChooser::showSheetNames(const QString &path, const QStringList &names)
{
    m_readPath = path;
    suiComboBox1->clear();
    suiComboBox1->addItems(names);
    // Adding items to an empty combo box selects the first one. Clearing the index and the text
    // makes 确定 ask for a sheet instead of silently taking that one.
    suiComboBox1->setCurrentIndex(-1);
    suiComboBox1->setEditText(QString());
}

void WorkbookChooser::suiButton1Click()
{
    if (!QFileInfo::exists(suiEdit1->text())) {
        dialogs().warning(workbookchooser_detail::missingFile);
        return;
    }
    if (!checkOwnChoice())
        return;
    SheetName = suiComboBox1->currentText();
    if (SheetName.isEmpty()) {
        dialogs().warning(QStringLiteral("请选择数据表(Sheet)!"));
        suiComboBox1->setFocus();
        return;
    }
    WorkbookPath = suiEdit1->text();
    // Both result fields are filled by now, so an override of setChosen can already read them.
    setChosen(true);
    close();
}

void WorkbookChooser::suiButton2Click()
{
    setChosen(false);
    close();
}
