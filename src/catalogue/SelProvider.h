#pragma once

#include <QDialog>

class TForm_provide;

// "选择供应商": the supplier list with its search, picked by a double-click; SelProviderName
// stays empty when the window is closed without a pick.
class TForm_selProvider : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selProvider(QWidget *owner = nullptr);

    QString SelProviderName;

    // The list with its search bar and status bar.
    TForm_provide *List = nullptr;
};
