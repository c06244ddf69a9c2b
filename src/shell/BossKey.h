#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// The boss key Ctrl+W as a desktop-wide shortcut. Only an X11 desktop offers one; elsewhere,
// or when another program holds the key, registering fails silently and the key does nothing.
class BossKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit BossKey(QObject *parent = nullptr);
    ~BossKey() override;

    bool registerKey();
    void unregisterKey();
    bool isRegistered() const { return m_keycode != 0; }

    bool nativeEventFilter(const QByteArray &eventType, void *message,
                           qintptr *result) override;

signals:
    void activated();

private:
    unsigned m_keycode = 0;
};
