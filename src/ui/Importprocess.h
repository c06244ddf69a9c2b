#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QLabel;
class QProgressBar;

// Progress window of long operations. The caller shows it modelessly, sets the bar's range,
// steps ProgressBar1 after each item and deletes the window when done.
//
// Stepping costs next to nothing: a visible bar takes the steps made at most every
// RepaintEveryMs (and once it reaches its end), not at every step, so a loop over tens of
// thousands of rows pays for a few paints a second rather than one per row; each time it is
// painted once, and only when the new value shows or the bar has not been painted since it was
// shown. Until then ProgressBar1->value() lags behind the steps; a hidden bar takes each step
// at once.
class TForm_Importprocess : public QDialog
{
    Q_OBJECT

public:
    // How long the bar goes unpainted at most while it is stepped.
    static constexpr int RepaintEveryMs = 150;

    explicit TForm_Importprocess(QWidget *owner = nullptr);

    // Steps the bar by one; when its time has come, repaints it and lets the program's other
    // events in (but no clicks or keys), so loops on the UI thread still show progress and
    // their windows' timers run.
    void step();
    // Steps the bar by one and, when its time has come, repaints it, without letting any other
    // event in: for loops that must run through without a timer or another window acting
    // between their rows.
    void stepHeld();

    // Says above the bar what is being done (none until set). The window grows, never beyond
    // the screen, to hold the text and its caption whole, as the window system shows the
    // caption (followed by the program's name); `widest` are texts still to come, so that the
    // window need not grow again while it is on the screen.
    void setText(const QString &text, const QStringList &widest = {});

    QProgressBar *ProgressBar1 = nullptr;
    QLabel *StaticText1 = nullptr;

private:
    // Takes the steps made into the bar and paints it, when they are due; true when it did.
    bool showSteps();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Lays the text and the bar out in the width the texts and the caption need.
    void fitTexts(const QStringList &texts);

    int m_steps = 0; // made since the bar last took them
    bool m_taking = false;
    bool m_barPainted = false; // since it was last shown
    QElapsedTimer m_sinceShown;
};

// A progress window shown at once, its bar from 0 to `items`, captioned `caption` unless that
// is empty. With no owner it stands on its own, as the application's window.
std::unique_ptr<TForm_Importprocess> ShowImportProgress(QWidget *owner, int items,
                                                        const QString &caption = QString());
