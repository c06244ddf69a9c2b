/*
 * Runs the import of a 2.1 edition's Access database behind a small modal window. The menu command
 * or the start-up offer opens the window, and its OK button settles the folder, opens the old file
 * through a replaceable opener and hands it to the global UpgradeFrom21 with callbacks that drive
 * the window. The run works on the window's own thread, so the window stays alive only through
 * repaints and the events handled between rows. The window's state decides whether it may be
 * closed meanwhile.
 */
#include "system/Upgrade.h"

#include "platform/access/AccessDatabase.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "system/InputAccess.h"
#include "system/UpgradeRun.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

namespace upgrade_detail {

// The older edition's database as the Access file it is.
class AccessOldEdition : public OldEditionSource
{
public:
    // Opening happens in the constructor, so a file that cannot be opened leaves no half-made
    // source behind. The table names are read once here and answer every later hasTable.
    explicit AccessOldEdition(const QString &file)
        : m_database(Access::Database::open(file))
        , m_tables(m_database->tables())
    {
    }

    bool hasTable(const QString &table) const override
    {
        // Access does not tell names apart by case, so the search must not either.
        return m_tables.contains(table, Qt::CaseInsensitive);
    }

    QList<Column> columns(const QString &table) const override
    {
        QList<Column> columns;
        for (const Access::Column &column : m_database->columns(table))
            columns.append({column.name, kindOf(column.kind)});
        return columns;
    }

    void forEachRow(const QString &table,
                    const std::function<void(const QVariantList &)> &row) const override
    {
        m_database->forEachRow(table, row);
    }

private:
    // Currency and Number share one kind, so that plain numbers with decimals are not forced into
    // integers. Kinds not named here are read as text.
    static UpgradeKind kindOf(Access::Kind kind)
    {
        switch (kind) {
        case Access::Kind::YesNo:
            return UpgradeKind::YesNo;
        case Access::Kind::Integer:
            return UpgradeKind::Integer;
        case Access::Kind::Currency:
        case Access::Kind::Number:
            return UpgradeKind::Currency;
        case Access::Kind::DateTime:
            return UpgradeKind::DateTime;
        default:
            return UpgradeKind::Text;
        }
    }

    // Must stay declared before m_tables: members are initialised in this order, and the table
    // list is read through the open database.
    std::unique_ptr<Access::Database> m_database;
    QStringList m_tables;
};

// Holds the one opener for the whole program. It is returned by reference so that
// installSourceOpener can swap it in place, and as a local static it is made at first use.
TForm_upgrade::SourceOpener &sourceOpener()
{
    static TForm_upgrade::SourceOpener opener =
        [](const QString &file) -> std::unique_ptr<OldEditionSource> {
        return std::make_unique<AccessOldEdition>(file);
    };
    return opener;
}

// Three outcomes are possible: no entry (both flags false), an entry of another edition (entry
// alone true, folder empty), and the 2.1 entry with its folder.
struct OlderEdition
{
    bool entry = false; // the edition left its entry
    bool found = false; // and the entry is that of edition "2.1"
    QString folder;     // with its trailing separator
};

// The 2.1 edition by its own entry: found only for edition "2.1".
OlderEdition olderEditionEntry()
{
    const std::unique_ptr<const QSettings> key =
        Settings::openApplication(QString::fromUtf8(OlderEditionApplication));
    // A null key stands for a missing entry, which lets the menu command ask for a folder instead.
    if (!key)
        return {};
    if (key->value(QStringLiteral("Ver")).toString() != QLatin1String("2.1"))
        return {true, false, QString()};
    return {true, true, OlderEditionFolder(key->value(QStringLiteral("Path")).toString())};
}

// Accepts either slash as the end, so a path written in either style gets no second separator.
QString withSeparator(const QString &folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + QDir::separator();
}

// The folder must already end in a separator: "C:/old" would be looked up as "C:/olddb21.mdb". A
// directory of that name does not count.
bool holdsOldDatabase(const QString &folder)
{
    return QFileInfo(folder + QStringLiteral("db21.mdb")).isFile();
}

void openWindow(QWidget *owner, const QString &folder)
{
    TForm_upgrade window(owner);
    // Has to be set before exec, because the OK button reads it and exec returns only when the
    // window is closed.
    window.OldFolder = folder;
    window.exec();
}

} // namespace upgrade_detail

TForm_upgrade::TForm_upgrade(QWidget *parent)
    : QDialog(parent)
{
    SetFixedDialogFrame(this, QStringLiteral("Form_upgrade"),
                        QStringLiteral("Zorbin个人版2.1－2.3升级数据"));
    // No title-bar buttons: the run cannot be closed half-way.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setStyleSheet(QStringLiteral("background: palette(button);"));
    auto *status = new QHBoxLayout;
    status->addWidget(Image1);
    status->addWidget(Edit1, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A provisional range; the picture step replaces it with its own number of rows.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Label1 = new QLabel(QStringLiteral("升级的同时会清空系统中的残余数据。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(status);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Bevel1);
    layout->addLayout(bottom);
    setFixedSize(479, 137);

    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_upgrade::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_upgrade::BitBtn2Click);
}

void TForm_upgrade::reject()
{
    // Escape must not close the window while a run is under way.
    if (m_state != State::Running)
        QDialog::reject();
}

void TForm_upgrade::BitBtn2Click()
{
    reject();
}

// A folder handed in goes before the edition's own entry. During the run both buttons are off and
// the state is Running. Success closes the window, while a failure leaves it open in state Failed.
void TForm_upgrade::BitBtn1Click()
{
    using namespace upgrade_detail;
    QString folder = OldFolder;
    bool found = !folder.isEmpty();
    if (found) {
        folder = withSeparator(folder);
    } else {
        const OlderEdition entry = olderEditionEntry();
        found = entry.found;
        folder = entry.folder;
    }
    if (found) {
        BitBtn1->setEnabled(false);
        BitBtn2->setEnabled(false);
        m_state = State::Running;
        Edit1->repaint();
        try {
            // The program name only completes the path, as UpgradeFrom21 takes a program file and
            // works in its folder.
            UpgradeFrom21(folder + QStringLiteral("shop.exe"));
        } catch (const std::exception &e) {
            m_state = State::Failed;
            // The reason (a file that is no Access database, a missing table, ...) tells the
            // seller what to mend before trying again.
            dialogs().message(QStringLiteral("升级过程发生异常,升级失败,请联系我们!\n")
                              + QString::fromUtf8(e.what()));
            // Only the cancel button comes back, so another attempt needs a newly opened window.
            // The state is no longer Running, so reject lets this one close.
            BitBtn2->setEnabled(true);
            return;
        }
    }
    // Also reached when no 2.1 edition was found: nothing is copied then, but the upgrade still
    // counts as done.
    MarkUpgradeDone();
    m_state = State::Done;
    accept();
}

void TForm_upgrade::UpgradeFrom21(const QString &Path)
{
    const QString folder = OlderEditionFolder(Path);
    // Opened before the run is started, so an unreadable file throws before the run has touched
    // anything.
    const std::unique_ptr<OldEditionSource> source =
        upgrade_detail::sourceOpener()(folder + QStringLiteral("db21.mdb"));
    UpgradeProgress progress;
    progress.showLabel = [this](const QString &label) {
        Edit1->setText(label);
        // setText alone would wait for the event loop, which the run holds up, so the label is
        // drawn at once.
        Edit1->repaint();
    };
    // Keeps the window responding during long tables. Input is handled here too, which is why the
    // buttons are disabled and reject checks the state.
    progress.beforeRow = [] { QApplication::processEvents(); };
    progress.message = [](const QString &text) { dialogs().message(text); };
    progress.picturesStart = [this](int rows) {
        ProgressBar1->setRange(0, rows);
        ProgressBar1->setValue(0);
    };
    progress.pictureDone = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
    ::UpgradeFrom21(*source, folder, progress);
}

TForm_upgrade::SourceOpener TForm_upgrade::installSourceOpener(SourceOpener opener)
{
    // After the move the stored opener is unspecified until the next line fills it, so the two
    // lines belong together.
    SourceOpener previous = std::move(upgrade_detail::sourceOpener());
    upgrade_detail::sourceOpener() = std::move(opener);
    return previous;
}

void RunUpgradeCommand(QWidget *owner)
{
    using namespace upgrade_detail;
    if (dialogs().ask(QStringLiteral("该功能用于导入2.1个人版的数据\n\n数据更新将会覆盖现有2.3个人版的"
                                     "所有数据，确定继续吗？"),
                      QStringLiteral("提示"), UserDialogs::Buttons::OkCancel)
        != UserDialogs::Answer::Ok)
        return;
    const OlderEdition entry = olderEditionEntry();
    // An existing entry settles the matter: with another version or without db21.mdb the user gets
    // the message and is not asked for a folder.
    if (entry.entry) {
        if (entry.found && holdsOldDatabase(entry.folder))
            openWindow(owner, QString());
        else
            dialogs().message(QStringLiteral("没有监测到旧版本的数据！"));
        return;
    }
    // No installer here writes the edition's entry: the user shows where it lies.
    const QString chosen = dialogs().directory(QStringLiteral("选择2.1个人版的程序目录"), QString());
    // The empty answer of a cancelled choice is tested first, since withSeparator would turn it
    // into a bare separator and the check would look in the root folder.
    if (chosen.isEmpty() || !holdsOldDatabase(withSeparator(chosen))) {
        dialogs().message(QStringLiteral("没有监测到旧版本的数据！"));
        return;
    }
    // The folder is passed on as chosen; the OK button adds the separator.
    openWindow(owner, chosen);
}

// Asks nothing and checks for no database beforehand. The empty folder makes the OK button look up
// the edition's entry.
void OfferUpgradeAtStart(QWidget *owner)
{
    upgrade_detail::openWindow(owner, QString());
}
