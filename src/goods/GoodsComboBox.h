#pragma once

#include <QComboBox>

// An editable combo box of the goods windows that says when its list is about to drop down,
// so that the list can be read then. Typed text is never added to the list.
class GoodsComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit GoodsComboBox(const QString &name, QWidget *parent = nullptr);

    void showPopup() override;
    // Replaces the choices, keeping the text in the box.
    void replaceItems(const QStringList &items);
    QStringList items() const;

signals:
    void aboutToDropDown();
};
