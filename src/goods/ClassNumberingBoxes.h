#pragma once

class QCheckBox;
class QEvent;
class QObject;
class QGroupBox;
class QLineEdit;
class QWidget;

// The group both class dialogs share: the tick box "自定义商品编号" with the boxes "前缀：",
// "后缀位：" and "起始值：". The boxes are white while the box is ticked and grey otherwise,
// and stay editable either way. The dialog (`owner`) filters the key presses of the three
// boxes.
struct ClassNumberingBoxes
{
    QGroupBox *group = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *suiEdit3 = nullptr; // DefinePre
    QLineEdit *suiEdit4 = nullptr; // DefineLen
    QLineEdit *suiEdit5 = nullptr; // DefinePos

    // Ticks the box (or not) and paints the three boxes to match.
    void setTicked(bool ticked) const;
    void paint() const;
};

ClassNumberingBoxes NewClassNumberingBoxes(QWidget *owner);

// The number checks both dialogs make after their name checks, in this order, each showing
// its message: the order, the suffix digits and the start value, empty or whole numbers.
bool CheckClassNumbers(QLineEdit *orderBox, const ClassNumberingBoxes &boxes);

// For the dialogs' event filters: Enter in one of their text boxes moves the focus to `button`
// (their "确定[&O]"). True when the key was taken.
bool FocusButtonOnEnter(QObject *watched, QEvent *event, QWidget *button);
