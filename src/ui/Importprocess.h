#pragma once

#include <QDialog>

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

    QProgressBar *ProgressBar1 = nullptr;
};
