#include "platform/dialogs/UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

std::unique_ptr<UserDialogs> &current()
{
    static std::unique_ptr<UserDialogs> dialogs;
    return dialogs;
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

} // namespace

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
    return ask(text, title, Buttons::OkCancel, Icon::Question) == Answer::Ok;
}

bool UserDialogs::confirmYesNo(const QString &text, const QString &title)
{
    return ask(text, title, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

UserDialogs &dialogs()
{
    if (!current())
        current() = std::make_unique<QtUserDialogs>();
    return *current();
}

std::unique_ptr<UserDialogs> installDialogs(std::unique_ptr<UserDialogs> dialogs)
{
    std::unique_ptr<UserDialogs> previous = std::move(current());
    current() = std::move(dialogs);
    return previous;
}

void QtUserDialogs::message(const QString &text, const QString &title, Icon icon)
{
    QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

UserDialogs::Answer QtUserDialogs::ask(const QString &text, const QString &title,
                                       Buttons buttons, Icon icon)
{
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
    QMessageBox box(toQt(icon), titleOr(title), text, qtButtons, QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> QtUserDialogs::input(const QString &title, const QString &prompt,
                                            const QString &initial, bool password)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), titleOr(title), prompt,
                              password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtUserDialogs::openFileName(const QString &caption, const QString &dir,
                                    const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString QtUserDialogs::saveFileName(const QString &caption, const QString &dir,
                                    const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString QtUserDialogs::directory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}
