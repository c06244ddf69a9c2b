#include "shell/Main.h"

#include <QApplication>

TForm_main::TForm_main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(QStringLiteral("Zorbin V2.3(build 120319 03月19日更新)"));
    resize(1024, 700);
}
