#pragma once

#include "ui/Importprocess.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>

// What the progress windows said while this watched: for each window shown, its caption and
// what its text said then ("caption|text"), and how often one was painted.
class ProgressWatch : public QObject
{
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QStringList shown;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *progress = qobject_cast<TForm_Importprocess *>(watched)) {
            if (event->type() == QEvent::Show)
                shown << progress->windowTitle() + u'|' + progress->StaticText1->text();
            else if (event->type() == QEvent::Paint)
                ++paints;
        }
        return false;
    }
};
