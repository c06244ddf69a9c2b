#pragma once

#include <QMainWindow>

// The one frame window of Kelvo.
class TForm_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm_main(QWidget *parent = nullptr);
};
