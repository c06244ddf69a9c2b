#include "ui/PlaceholderTips.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

namespace placeholdertips_detail {

// The tool tip this module gave a box, so that it takes back only its own.
const char *const GivenTipProperty = "placeholderTip";
// Qt's line edit keeps this much room on either side of its text.
constexpr int TextMargin = 2;

int textRoom(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                               .marginsRemoved(box->textMargins());
    return contents.width() - 2 * TextMargin;
}

// Updates each box when it is drawn: placeholder changes and resizes both repaint the box.
class PlaceholderWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                UpdatePlaceholderTip(box);
        }
        return false;
    }
};

} // namespace placeholdertips_detail

void InstallPlaceholderTips()
{
    static QPointer<placeholdertips_detail::PlaceholderWatch> watch;
    auto *app = QCoreApplication::instance();
    if (!app || watch)
        return;
    watch = new placeholdertips_detail::PlaceholderWatch(app);
    app->installEventFilter(watch);
}

void UpdatePlaceholderTip(QLineEdit *box)
{
    using namespace placeholdertips_detail;
    const QString given = box->property(GivenTipProperty).toString();
    const bool ours = !given.isEmpty() && box->toolTip() == given;
    if (!box->toolTip().isEmpty() && !ours)
        return;
    const QString placeholder = box->placeholderText();
    const bool cut =
        !placeholder.isEmpty() && box->fontMetrics().horizontalAdvance(placeholder) > textRoom(box);
    if (cut && box->toolTip() != placeholder) {
        box->setToolTip(placeholder);
        box->setProperty(GivenTipProperty, placeholder);
    } else if (!cut && ours) {
        box->setToolTip(QString());
        box->setProperty(GivenTipProperty, QVariant());
    }
}
