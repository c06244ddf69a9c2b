#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// Disables widgets and actions for as long as it lives, for instance while a walk over a
// list's rows lets events run, and then gives each the state it had. Holds may nest.
class HeldControls
{
public:
    explicit HeldControls(const QList<QObject *> &controls);
    ~HeldControls();
    HeldControls(const HeldControls &) = delete;
    HeldControls &operator=(const HeldControls &) = delete;

private:
    QList<QPointer<QObject>> m_controls;
    QList<bool> m_enabled;
};
