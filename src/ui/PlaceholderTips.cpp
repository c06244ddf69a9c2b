#include "ui/PlaceholderTips.h"

#include "ui/SampleFit.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace placeholdertips_detail {

// The tool tip this module gave a box, so that it takes back only its own.
const char *const GivenTipProperty = "placeholderTip";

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
    const bool cut = !placeholder.isEmpty() &&
                     box->fontMetrics().horizontalAdvance(placeholder) > LineEditTextRoom(box);
    if (cut && box->toolTip() != placeholder) {
        box->setToolTip(placeholder);
        box->setProperty(GivenTipProperty, placeholder);
    } else if (!cut && ours) {
        box->setToolTip(QString());
        box->setProperty(GivenTipProperty, QVariant());
    }
}
