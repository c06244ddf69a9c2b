#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Catches the http(s) links a window opens, in place of the desktop's browser, while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url);
};

// Takes the desktop's "open this file" requests while it lives, so no spreadsheet program or
// picture viewer starts; `paths` are the local files asked for.
class OpenedFiles : public QObject
{
    Q_OBJECT

public:
    OpenedFiles();
    ~OpenedFiles() override;

    QStringList paths;

public slots:
    void open(const QUrl &url);
};
