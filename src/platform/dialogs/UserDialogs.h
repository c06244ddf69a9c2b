#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

// What the font dialog gives: the typeface with its size and styles, and the text colour.
struct FontChoice
{
    QFont font;
    QColor colour;
};

// Every message, confirmation, input box and file choice of the system goes through here.
// The program installs the Qt implementation; tests install a scripted one that answers in
// order and records what was shown.
class UserDialogs
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~UserDialogs() = default;

    // A plain message with an OK button. An empty title means the application's title.
    virtual void message(const QString &text, const QString &title = QString(),
                         Icon icon = Icon::None) = 0;

    // A question; returns the button pressed (closing the box counts as Cancel or No).
    virtual Answer ask(const QString &text, const QString &title, Buttons buttons,
                       Icon icon = Icon::Question) = 0;

    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &title, const QString &prompt,
                                         const QString &initial = QString(),
                                         bool password = false) = 0;

    // File choices; an empty text when cancelled. `filter` as Qt writes it:
    // "Excel 文件 (*.xls *.xlsx);;所有文件 (*)".
    virtual QString openFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString directory(const QString &caption, const QString &dir) = 0;

    // The font dialog (typeface, size, styles and colour), starting at `initial`; nullopt when
    // cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;
    // The colour dialog, starting at `initial`; nullopt when cancelled.
    virtual std::optional<QColor> chooseColour(const QColor &initial) = 0;

    // Convenience forms used all over the system.
    void info(const QString &text, const QString &title = QString());
    void warning(const QString &text, const QString &title = QString());
    void error(const QString &text, const QString &title = QStringLiteral("错误"));
    bool confirm(const QString &text, const QString &title = QStringLiteral("请确认"));
    bool confirmYesNo(const QString &text, const QString &title = QStringLiteral("请确认"));
};

// The dialogs in force. Before anything is installed this is the Qt implementation.
UserDialogs &dialogs();

// Installs `dialogs` (takes ownership) and returns the previous one.
std::unique_ptr<UserDialogs> installDialogs(std::unique_ptr<UserDialogs> dialogs);

// The program's main window: the asking window of program-wide messages, and of any box asked
// while no window of the program is active. Null while there is none.
void setProgramWindow(QWidget *window);

// The window that asks a box to open, over which it opens centred: the modal dialog in front;
// else, in the active window (or the program's main window), the child window in front of its
// work area, or the window itself. Null when the program shows no window.
QWidget *askingWindow();

// Real message boxes and file dialogs (Qt's own, in Chinese once its translation is loaded),
// parented to the asking window and centred over it.
class QtUserDialogs : public UserDialogs
{
public:
    void message(const QString &text, const QString &title, Icon icon) override;
    Answer ask(const QString &text, const QString &title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(const QString &title, const QString &prompt,
                                 const QString &initial, bool password) override;
    QString openFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;
};
