#pragma once

#include "platform/devices/CashDrawer.h"
#include "platform/devices/PoleDisplay.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Devices for tests: they touch no hardware, answer as scripted and record every call with its
// bytes. Install them for the length of a test with the scoped guards:
//
//     Devices::ScopedPoleDisplay display;   // display.record() after the window ran
//     display.record()->sendResults = {false};
//     Devices::ScopedCashDrawer drawer;     // drawer.drawer().writes()
namespace Devices {

// What the pole display links made during a test were told, shared by all of them.
struct PoleDisplayRecord
{
    // Scripted answers: com_init's, and com_send's in order (true once the list is used up).
    bool initResult = true;
    QList<bool> sendResults;

    // "com_init <port> <baud>", "com_send", "com_rest" in the order called.
    QStringList calls;
    // The bytes of every com_send, in order.
    QList<QByteArray> sent;
    // Links created so far.
    int links = 0;
};

class RecordingPoleDisplayLink : public PoleDisplayLink
{
public:
    explicit RecordingPoleDisplayLink(std::shared_ptr<PoleDisplayRecord> record);

    bool com_init(const QString &port, int baud) override;
    bool com_send(const QByteArray &bytes) override;
    void com_rest() override;

private:
    std::shared_ptr<PoleDisplayRecord> m_record;
};

// Makes every new pole display link a recording one while it lives.
class ScopedPoleDisplay
{
public:
    ScopedPoleDisplay();
    ~ScopedPoleDisplay();
    ScopedPoleDisplay(const ScopedPoleDisplay &) = delete;
    ScopedPoleDisplay &operator=(const ScopedPoleDisplay &) = delete;

    const std::shared_ptr<PoleDisplayRecord> &record() const { return m_record; }

private:
    std::shared_ptr<PoleDisplayRecord> m_record;
    PoleDisplayLinkFactory m_previous;
};

class RecordingCashDrawer : public CashDrawer
{
public:
    struct Write
    {
        QString devicePath;
        QByteArray bytes;
    };

    bool write(const QString &devicePath, const QByteArray &bytes) override;

    const QList<Write> &writes() const { return m_writes; }
    // What write() answers.
    void setResult(bool ok) { m_result = ok; }

private:
    QList<Write> m_writes;
    bool m_result = true;
};

// Installs a RecordingCashDrawer while it lives.
class ScopedCashDrawer
{
public:
    ScopedCashDrawer();
    ~ScopedCashDrawer();
    ScopedCashDrawer(const ScopedCashDrawer &) = delete;
    ScopedCashDrawer &operator=(const ScopedCashDrawer &) = delete;

    RecordingCashDrawer &drawer() { return *m_drawer; }

private:
    RecordingCashDrawer *m_drawer = nullptr;
    std::unique_ptr<CashDrawer> m_previous;
};

} // namespace Devices
