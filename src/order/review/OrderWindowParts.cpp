#include "order/review/OrderWindowParts.h"

#include "order/review/ColourRunsText.h"
#include "order/review/OrderListRules.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTreeWidget>

namespace orderwindowparts_detail {

class TreeClickFilter : public QObject
{
public:
    TreeClickFilter(QObject *parent, std::function<void()> clicked)
        : QObject(parent)
        , m_clicked(std::move(clicked))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The selection follows the press; the handler runs once it has.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            RunGuarded(m_clicked);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clicked;
};

} // namespace orderwindowparts_detail

int SearchKindIndex(const QComboBox *kindBox)
{
    const QString text = kindBox->currentText();
    return text.isEmpty() ? -1 : kindBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void OnSearchKindChange(QComboBox *kindBox, std::function<void()> changed)
{
    QObject::connect(kindBox, &QComboBox::activated, kindBox, [changed] { RunGuarded(changed); });
    if (QLineEdit *edit = kindBox->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, kindBox, [changed] { RunGuarded(changed); });
}

void SetFindList(QComboBox *findBox, const QStringList &values)
{
    const QString text = findBox->currentText();
    findBox->clear();
    findBox->addItems(values);
    findBox->setCurrentIndex(-1);
    findBox->setEditText(text);
}

void OnTreeClick(QTreeWidget *tree, std::function<void()> clicked)
{
    tree->viewport()->installEventFilter(
        new orderwindowparts_detail::TreeClickFilter(tree, std::move(clicked)));
}

QTreeWidgetItem *SelectedTreeNode(const QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void AddTreeNodes(QTreeWidgetItem *parent, const QStringList &captions)
{
    for (const QString &caption : captions)
        new QTreeWidgetItem(parent, {caption});
    parent->setExpanded(true);
}

void ShowColouredRemarks(QTextEdit *box, const QString &text, const QString &buyerMessage)
{
    box->setPlainText(text);
    PaintColourRuns(box, text, RemarkColourRuns(text, buyerMessage),
                    box->palette().color(QPalette::WindowText));
}
