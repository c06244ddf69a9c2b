/*
 * Disables a group of controls while the object lives and gives each its former state back when it
 * is destroyed.
 */
#include "ui/HeldControls.h"

#include <QAction>
#include <QWidget>

namespace heldcontrols_detail {

// Sets the control's state and answers the one it had.
bool setEnabled(QObject *control, bool on)
{
    // Stays false for an object that is neither widget nor action; such an object is left
    // untouched.
    bool was = false;
    if (auto *widget = qobject_cast<QWidget *>(control)) {
        was = widget->isEnabled();
        widget->setEnabled(on);
    } else if (auto *action = qobject_cast<QAction *>(control)) {
        was = action->isEnabled();
        action->setEnabled(on);
    }
    return was;
}

} // namespace heldcontrols_detail

HeldControls::HeldControls(const QList<QObject *> &controls)
{
    for (QObject *control : controls) {
        // Both lists grow together, so one index finds a control and its former state. A control
        // that was already disabled is remembered as such and stays disabled afterwards.
        m_controls.append(control);
        m_enabled.append(heldcontrols_detail::setEnabled(control, false));
    }
}

HeldControls::~HeldControls()
{
    for (int i = 0; i < m_controls.size(); ++i) {
        if (m_controls.at(i))
            heldcontrols_detail::setEnabled(m_controls.at(i), m_enabled.at(i));
    }
}
