#pragma once

#include "core/AppGlobals.h"
#include "shell/Backup.h"
#include "shell/Main.h"
#include "shell/MainTabStrip.h"
#include "shell/Navigation.h"
#include "support/TestProgramFolder.h"
#include "ui/Waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include <memory>

// A program folder with its navigation pages, and the main window of a session on it.
class MainWindowFixture
{
public:
    MainWindowFixture()
    {
        const QDir pages(TestProgramFolder::sourceDataDir() + QStringLiteral("/navigation"));
        QDir().mkpath(folder.filePath(QStringLiteral("navigation")));
        for (const QString &name : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(name),
                        folder.filePath(QStringLiteral("navigation/") + name));
        ChildOpenPending = false;
        NavigatePageStyle.clear();
        F8KeyData = 0;
    }

    ~MainWindowFixture()
    {
        SetMainWindow(nullptr);
        Form_waiting = nullptr;
        main.reset();
        waiting.reset();
    }

    // Creates the main window (its creation runs now) without showing it.
    TForm_main &create()
    {
        waiting = std::make_unique<TForm_waiting>();
        Form_waiting = waiting.get();
        main = std::make_unique<TForm_main>();
        SetMainWindow(main.get());
        return *main;
    }

    // Creates and shows the main window and lets its first show run.
    TForm_main &open()
    {
        create();
        main->show();
        QCoreApplication::processEvents();
        return *main;
    }

    // The exit backup of the main window, which answers `succeeds`, counted in `backups`.
    void countBackups(bool succeeds)
    {
        main->setExitBackup([this, succeeds] {
            ++backups;
            return ExitBackupOutcome{succeeds, QString()};
        });
    }

    QStringList tabs() const
    {
        QStringList texts;
        for (int i = 0; i < main->PageControl1->count(); ++i)
            texts << main->PageControl1->tabText(i);
        return texts;
    }

    QStringList captions() const
    {
        QStringList texts;
        for (QWidget *window : main->childWindows())
            texts << window->windowTitle();
        return texts;
    }

    QString selectedTab() const
    {
        const int index = main->PageControl1->currentIndex();
        return index < 0 ? QString() : main->PageControl1->tabText(index);
    }

    static QWidget *window(const QString &caption)
    {
        auto *widget = new QWidget;
        widget->setWindowTitle(caption);
        return widget;
    }

    // Opens a plain child window the way every opener does.
    QWidget *openChild(const QString &caption)
    {
        return main->openChildTab(caption, [caption] { return window(caption); });
    }

    TestProgramFolder folder;
    std::unique_ptr<TForm_waiting> waiting;
    std::unique_ptr<TForm_main> main;
    int backups = 0;
};
