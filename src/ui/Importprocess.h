#pragma once

#include <QDialog>

#include <memory>

class QProgressBar;

// Progress window of long operations. The caller shows it modelessly, sets the bar's range,
// steps ProgressBar1 after each item and deletes the window when done.
class TForm_Importprocess : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Importprocess(QWidget *owner = nullptr);

    // Steps the bar by one and repaints, so loops on the UI thread still show progress.
    void step();
    // Steps the bar by one and repaints it, without letting any other event in: for loops
    // that must run through without a timer or another window acting between their rows.
    void stepHeld();

    QProgressBar *ProgressBar1 = nullptr;
};

// A progress window shown at once, its bar from 0 to `items`, captioned `caption` unless that
// is empty. With no owner it stands on its own, as the application's window.
std::unique_ptr<TForm_Importprocess> ShowImportProgress(QWidget *owner, int items,
                                                        const QString &caption = QString());
