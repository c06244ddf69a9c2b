/*
 * Pole display calls and cash drawer writes end up in records that a test can read. Each scoped
 * guard installs its recorder when built, keeps what the install call handed back and installs
 * that again at its end. Guards of one kind that overlap must therefore end in reverse order.
 */
#include "support/DeviceFakes.h"

namespace Devices {

RecordingPoleDisplayLink::RecordingPoleDisplayLink(std::shared_ptr<PoleDisplayRecord> record)
    : m_record(std::move(record))
{
    ++m_record->links;
}

bool RecordingPoleDisplayLink::com_init(const QString &port, int baud)
{
    m_record->calls.append(QStringLiteral("com_init %1 %2").arg(port).arg(baud));
    return m_record->initResult;
}

bool RecordingPoleDisplayLink::com_send(const QByteArray &bytes)
{
    m_record->calls.append(QStringLiteral("com_send"));
    m_record->sent.append(bytes);
    return m_record->sendResults.isEmpty() ? true : m_record->sendResults.takeFirst();
}

void RecordingPoleDisplayLink::com_rest()
{
    m_record->calls.append(QStringLiteral("com_rest"));
}

ScopedPoleDisplay::ScopedPoleDisplay()
    : m_record(std::make_shared<PoleDisplayRecord>())
{
    // The factory and its links share ownership of the record, so a link that outlives the guard
    // still has somewhere to write.
    m_previous = installPoleDisplayLinkFactory(
        [record = m_record] { return std::make_unique<RecordingPoleDisplayLink>(record); });
}

ScopedPoleDisplay::~ScopedPoleDisplay()
{
    installPoleDisplayLinkFactory(std::move(m_previous));
}

bool RecordingCashDrawer::write(const QString &devicePath, const QByteArray &bytes)
{
    m_writes.append({devicePath, bytes});
    return m_result;
}

ScopedCashDrawer::ScopedCashDrawer()
{
    auto drawer = std::make_unique<RecordingCashDrawer>();
    // Taken before the move, which leaves `drawer` empty.
    m_drawer = drawer.get();
    m_previous = installCashDrawer(std::move(drawer));
}

ScopedCashDrawer::~ScopedCashDrawer()
{
    installCashDrawer(std::move(m_previous));
}

} // namespace Devices
