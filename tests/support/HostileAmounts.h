#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

// The texts a seller can paste into a box of money that no currency amount holds, and the
// largest amounts that do. A box refuses each of the first, naming itself, and stores each of
// the second exactly as typed (unless a rule of its own, such as the nine characters of a
// grid's price, refuses it too).
namespace hostile {

inline const QStringList &refusedAmounts()
{
    static const QStringList texts{
        "1e308", "-1e308", "1.7976931348623157e308", "1e300",
        "1e20",  "-1e20",  "922337203685478",        "NaN",
        "inf",   "-inf",   "922337203685477.01",     "-922337203685477.01"};
    return texts;
}

// Amounts within the range whose cents a stored double cannot keep: stored, they would show
// as another amount.
inline const QStringList &overPreciseAmounts()
{
    static const QStringList texts{"99999999999999.99", "-922337203685476.99",
                                   "123456789012345.6"};
    return texts;
}

inline const QStringList &largestAmounts()
{
    static const QStringList texts{"922337203685477", "-922337203685477"};
    return texts;
}

// Pastes `text` over the whole text of a line edit or an editable combo box, as Ctrl+V does.
inline void paste(QWidget *box, const QString &text)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(box);
    if (auto *combo = qobject_cast<QComboBox *>(box))
        edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace hostile
