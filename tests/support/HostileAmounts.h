#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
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

// Stored amounts whose text is easily another amount, each with the text it shows: from 2^39 on
// two ten-thousandths share a double, and only the four places the money rule reads back tell
// which one the column holds (the shortest text reading back as the double shows
// 1038311268169.93, fifteen digits 123456789012.346). A figure worked out beyond the
// ten-thousandth keeps its fifteen digits.
struct ShownAmount
{
    double value;
    const char *text;
};

inline const QList<ShownAmount> &shownAmounts()
{
    static const QList<ShownAmount> amounts{
        {1038311268169.9301, "1038311268169.9301"},
        {-563218430956.6563, "-563218430956.6563"}, // the double lies halfway: ...6562 or ...6563
        {922337203685476.75, "922337203685476.75"},
        {922337203685477.0, "922337203685477"},
        {0.0001, "0.0001"},
        {123456789012.3456, "123456789012.3456"},
        {1.0 / 3, "0.333333333333333"},
    };
    return amounts;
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
