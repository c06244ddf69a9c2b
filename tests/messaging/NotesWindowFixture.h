#pragma once

#include "NoteRows.h"
#include "messaging/Notes.h"
#include "messaging/NotesSeting.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

// The notepad opened on the test folder's notes.
class NotesWindowTest : public testkit::WindowTest<TForm_notes>
{
protected:
    TForm_notes &show()
    {
        window = open();
        return *window;
    }

    // The titles the list shows, top to bottom.
    QStringList listTitles() const
    {
        QStringList titles;
        for (int row = 0; row < window->DBGrid1->records()->rowCount(); ++row)
            titles << window->DBGrid1->records()->text(row, QStringLiteral("title"));
        return titles;
    }

    void typeTitle(const QString &text) { testkit::typeText(window->DBEdit1, text); }

    // Replaces the text area's text as the user types it.
    void typeText(const QString &text)
    {
        window->DBMemo1->selectAll();
        window->DBMemo1->insertPlainText(text);
    }

    void popUp() { emit window->PopupMenu1->aboutToShow(); }

    // Runs `click` and fails when it opens a modal dialog (which is then closed).
    static void expectNoModal(const std::function<void()> &click)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a dialog opened: " << modal->windowTitle().toStdString();
                modal->reject();
            }
        });
        guard.start(0);
        click();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TForm_notes> window;
};
