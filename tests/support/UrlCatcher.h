#pragma once

#include <QList>
#include <QObject>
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
