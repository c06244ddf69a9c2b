/*
 * Shows the program's messages, questions and file, font and colour choices as modal Qt dialogs.
 * Callers go through dialogs(), which returns the installed UserDialogs or makes a QtUserDialogs.
 * Each dialog asks askingWindow for the window in front, takes that window's top-level frame as
 * parent and centres itself over the asking window when shown. The file dialogs share FileChooser,
 * which refuses data files in use. The installed dialogs and the program window are shared state.
 */
#include "platform/dialogs/UserDialogs.h"

#include "platform/db/LiveFiles.h"
#include "platform/dialogs/ChineseFileColumns.h"
#include "platform/dialogs/NameOnlyFileIcons.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace userdialogs_detail {

// Null until dialogs() first needs an implementation or installDialogs sets one.
std::unique_ptr<UserDialogs> &current()
{
    static std::unique_ptr<UserDialogs> dialogs;
    return dialogs;
}

// A QPointer, so it turns null by itself when the window is destroyed.
QPointer<QWidget> &programWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

QMessageBox::Icon toQt(UserDialogs::Icon icon)
{
    switch (icon) {
    case UserDialogs::Icon::Information:
        return QMessageBox::Information;
    case UserDialogs::Icon::Warning:
        return QMessageBox::Warning;
    case UserDialogs::Icon::Error:
        return QMessageBox::Critical;
    case UserDialogs::Icon::Question:
        return QMessageBox::Question;
    case UserDialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The child window in front of the work area of `window`, or `window` itself.
QWidget *frontChildOf(QWidget *window)
{
    // The current child window is still known while the application is inactive, which is when
    // askingWindow falls back to the program window. Hidden or minimized children are passed over,
    // since nothing could be centred on them.
    const auto areas = window->findChildren<QMdiArea *>();
    for (QMdiArea *area : areas) {
        QMdiSubWindow *front = area->currentSubWindow();
        if (front && front->isVisible() && !front->isMinimized())
            return front;
    }
    return window;
}

// Moves `dialog` so that its centre lies on the centre of `asking`, kept on the screen.
void centreOver(QWidget *dialog, const QWidget *asking)
{
    if (!asking || !asking->isVisible())
        return;
    // An asking window at (100, 100) of 800 by 600 has its centre at (499, 399), so a frame of 400
    // by 200 goes to (299, 299).
    const QRect area(asking->mapToGlobal(QPoint(0, 0)), asking->size());
    const QRect frame = dialog->frameGeometry();
    QPoint topLeft = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    if (const QScreen *screen = asking->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner qMax keeps the upper bound from falling below the lower one, as qBound needs.
        // A dialog larger than the screen thus starts at the left or top edge, and its title bar
        // stays in reach.
        topLeft.setX(
            qBound(room.left(), topLeft.x(), qMax(room.left(), room.right() - frame.width())));
        topLeft.setY(
            qBound(room.top(), topLeft.y(), qMax(room.top(), room.bottom() - frame.height())));
    }
    dialog->move(topLeft);
}

// A Qt dialog that opens as a child of the asking window's frame and centred over the asking
// window itself (a child window of the work area, say), not wherever the desktop puts a new
// window.
template <typename Dialog> class Centred : public Dialog
{
public:
    // The asking window is taken apart from the dialog's own arguments, because the parent among
    // those is the top-level frame, and its place differs between the Qt dialog classes.
    template <typename... Args>
    explicit Centred(QWidget *asking, Args &&...args)
        : Dialog(std::forward<Args>(args)...)
        , m_asking(asking)
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        // The base class goes first, as it may place the dialog itself; the move must come after
        // that.
        Dialog::showEvent(event);
        // Spontaneous show events come from the window system, for instance on restoring a
        // minimized window. Skipping them leaves the dialog where the user moved it.
        if (!event->spontaneous())
            centreOver(this, m_asking);
    }

private:
    // Turns null if the asking window goes away before the dialog is shown; centreOver then leaves
    // the position alone.
    QPointer<QWidget> m_asking;
};

QWidget *frameOf(QWidget *asking)
{
    // A child window of the work area yields the main window around it, a modal dialog yields
    // itself, and null yields a dialog without parent.
    return asking ? asking->window() : nullptr;
}

// Qt's own file dialog rather than the desktop's: its texts follow the program's Chinese
// translation whatever the desktop's language is, its file columns the program's locale. Its
// list tells files by their names (`icons`, which must outlive it), so listing the program
// folder never opens a data file. It hands out no data file the programs are using: choosing
// one keeps it open and says why.
class FileChooser : public Centred<QFileDialog>
{
public:
    FileChooser(QWidget *asking, const QString &caption, const QString &dir, const QString &filter,
                NameOnlyFileIcons *icons)
        : Centred<QFileDialog>(asking, frameOf(asking), caption, dir, filter)
    {
        // The column proxy and the tree view looked up below belong to Qt's own dialog; a native
        // one would use neither.
        setOption(QFileDialog::DontUseNativeDialog);
        // Before the first list of the folder reaches the model (it comes by the event loop).
        setIconProvider(icons);
        setProxyModel(new ChineseFileColumns(this));
        if (auto *list = findChild<QTreeView *>(QStringLiteral("treeView")))
            ChineseFileColumns::fitDates(list);
    }

    QString run()
    {
        if (exec() != QDialog::Accepted)
            return {};
        // value(0) gives an empty string when the list is empty, the same answer as a cancelled
        // dialog.
        return selectedFiles().value(0);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // This check runs before the base class accepts, so a data file in use is refused before
        // Qt asks about overwriting. Returning early leaves the dialog open.
        for (const QString &file : chosen) {
            if (Db::isLiveDataFile(file)) {
                dialogs().warning(Db::liveDataFileMessage(file));
                return;
            }
        }
        Centred<QFileDialog>::accept();
    }
};

// A file dialog over the asking window in the modes given; the file chosen, or empty. The
// dialog first lists only the folder of `dir`; a file named in it is selected once the dialog
// tells files by name.
QString chooseFile(QWidget *asking, const QString &caption, const QString &dir,
                   const QString &filter, QFileDialog::AcceptMode acceptMode,
                   QFileDialog::FileMode fileMode)
{
    // Declared before the dialog, so it is destroyed after it; the dialog keeps only a pointer.
    NameOnlyFileIcons icons;
    const QFileInfo place(dir);
    // Whatever is not an existing folder counts as a file name, even when no such file exists yet.
    // "/home/shop/list.csv" opens "/home/shop" and selects "list.csv".
    const bool namesFile = !dir.isEmpty() && !place.isDir();
    FileChooser dialog(asking, caption, namesFile ? place.path() : dir, filter, &icons);
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    if (namesFile)
        dialog.selectFile(place.fileName());
    return dialog.run();
}

// Paints the colour swatch of the font dialog's colour button.
void showSwatch(QToolButton *button, const QColor &colour)
{
    QPixmap swatch(36, 14);
    swatch.fill(colour);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    button->setToolTip(colour.name());
}

} // namespace userdialogs_detail

void setProgramWindow(QWidget *window)
{
    userdialogs_detail::programWindow() = window;
}

QWidget *askingWindow()
{
    // An open modal dialog comes first, because it blocks the other windows. A dialog opened from
    // within another, such as the colour choice from the font dialog, so lands on top of it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget *window = QApplication::activeWindow();
    // With no active window, as when another application has the focus, the registered program
    // window stands in if it is visible. Otherwise the result is null and the dialog opens without
    // parent.
    if (!window || !window->isVisible()) {
        QWidget *program = userdialogs_detail::programWindow();
        window = program && program->isVisible() ? program->window() : nullptr;
    }
    return window ? userdialogs_detail::frontChildOf(window) : nullptr;
}

void UserDialogs::info(const QString &text, const QString &title)
{
    message(text, title, Icon::Information);
}

void UserDialogs::warning(const QString &text, const QString &title)
{
    message(text, title, Icon::Warning);
}

void UserDialogs::error(const QString &text, const QString &title)
{
    message(text, title, Icon::Error);
}

bool UserDialogs::confirm(const QString &text, const QString &title)
{
    // Anything but OK counts as a refusal, closing the box included.
    return ask(text, title, Buttons::OkCancel, Icon::Question) == Answer::Ok;
}

bool UserDialogs::confirmYesNo(const QString &text, const QString &title)
{
    return ask(text, title, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

UserDialogs &dialogs()
{
    auto &current = userdialogs_detail::current();
    // Made on first use, and again after a null was installed, so the reference returned is always
    // valid at that moment.
    if (!current)
        current = std::make_unique<QtUserDialogs>();
    return *current;
}

std::unique_ptr<UserDialogs> installDialogs(std::unique_ptr<UserDialogs> dialogs)
{
    auto &current = userdialogs_detail::current();
    // The result is null when no dialogs had been made or installed yet. Handing it back to
    // installDialogs is still right, as dialogs() then makes the default. References obtained
    // earlier from dialogs() live only as long as this returned pointer.
    std::unique_ptr<UserDialogs> previous = std::move(current);
    current = std::move(dialogs);
    return previous;
}

void QtUserDialogs::message(const QString &text, const QString &title, Icon icon)
{
    using namespace userdialogs_detail;
    QWidget *asking = askingWindow();
    Centred<QMessageBox> box(asking, toQt(icon), titleOr(title), text, QMessageBox::Ok,
                             frameOf(asking));
    box.exec();
}

UserDialogs::Answer QtUserDialogs::ask(const QString &text, const QString &title, Buttons buttons,
                                       Icon icon)
{
    using namespace userdialogs_detail;
    QMessageBox::StandardButtons qtButtons;
    switch (buttons) {
    case Buttons::Ok:
        qtButtons = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        qtButtons = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QWidget *asking = askingWindow();
    Centred<QMessageBox> box(asking, toQt(icon), titleOr(title), text, qtButtons, frameOf(asking));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Any other result becomes the mildest answer the caller offered: No where there is no
        // Cancel button, else Cancel.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> QtUserDialogs::input(const QString &title, const QString &prompt,
                                            const QString &initial, bool password)
{
    using namespace userdialogs_detail;
    QWidget *asking = askingWindow();
    Centred<QInputDialog> box(asking, frameOf(asking));
    box.setWindowTitle(titleOr(title));
    box.setLabelText(prompt);
    box.setTextValue(initial);
    box.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    // Cancelling gives no value, which callers can tell from an empty text confirmed with OK.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString QtUserDialogs::openFileName(const QString &caption, const QString &dir,
                                    const QString &filter)
{
    return userdialogs_detail::chooseFile(askingWindow(), caption, dir, filter,
                                          QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QString QtUserDialogs::saveFileName(const QString &caption, const QString &dir,
                                    const QString &filter)
{
    // AnyFile lets the user type the name of a file that does not exist yet.
    return userdialogs_detail::chooseFile(askingWindow(), caption, dir, filter,
                                          QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

QString QtUserDialogs::directory(const QString &caption, const QString &dir)
{
    using namespace userdialogs_detail;
    NameOnlyFileIcons icons;
    // The folder is passed on whole, without chooseFile's splitting into folder and file name.
    FileChooser dialog(askingWindow(), caption, dir, QString(), &icons);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return dialog.run();
}

std::optional<FontChoice> QtUserDialogs::chooseFont(const FontChoice &initial)
{
    using namespace userdialogs_detail;
    QWidget *asking = askingWindow();
    Centred<QDialog> box(asking, frameOf(asking));
    // Qt's font dialog has no colour: it is embedded as a page, with a colour row below it.
    auto *fonts = new QFontDialog(initial.font, &box);
    fonts->setObjectName(QStringLiteral("fontPage"));
    // Dropping the dialog's window flag makes it an ordinary child that the layout can hold;
    // otherwise it would open as a window of its own.
    fonts->setWindowFlags(Qt::Widget);
    // Its own buttons would end only the page, not the box around it, so the box brings its own
    // pair below.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    box.setWindowTitle(fonts->windowTitle());

    // An invalid colour starts as black, so the swatch and the result always hold a real one.
    QColor colour = initial.colour.isValid() ? initial.colour : QColor(Qt::black);
    auto *colourButton = new QToolButton(&box);
    colourButton->setObjectName(QStringLiteral("colourButton"));
    showSwatch(colourButton, colour);
    // The colour is captured by reference, so a choice made while the box runs reaches the result
    // below. Cancelling the colour dialog keeps the colour as it was.
    QObject::connect(colourButton, &QToolButton::clicked, &box, [this, colourButton, &colour] {
        if (const std::optional<QColor> chosen = chooseColour(colour)) {
            colour = *chosen;
            showSwatch(colourButton, colour);
        }
    });
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("颜色："), &box));
    colourRow->addWidget(colourButton);
    colourRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(fonts, 1);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // Font and colour are read while the box still exists, since it owns the font page.
    return FontChoice{fonts->currentFont(), colour};
}

std::optional<QColor> QtUserDialogs::chooseColour(const QColor &initial)
{
    using namespace userdialogs_detail;
    QWidget *asking = askingWindow();
    // Without a valid starting colour the dialog opens on white.
    Centred<QColorDialog> dialog(asking, initial.isValid() ? initial : QColor(Qt::white),
                                 frameOf(asking));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}
