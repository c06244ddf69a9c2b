#pragma once

#include <QComboBox>

// An editable combo box that says when its list is about to drop down, so that the list can
// be rebuilt first. Typed text is never added to the list.
class DropDownComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DropDownComboBox(const QString &name, QWidget *parent = nullptr);

    void showPopup() override;
    // Replaces the choices, keeping the text in the box.
    void replaceItems(const QStringList &items);
    QStringList items() const;

signals:
    void aboutToDropDown();
};
