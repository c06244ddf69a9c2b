/*
 * Builds the byte sequences of a pole display and sends them over a serial port. A caller gets a
 * link from newPoleDisplayLink, opens it with com_init, sends with com_send and ends with
 * com_rest, which resets the display before closing the port.
 */
#include "platform/devices/PoleDisplay.h"

#include "platform/settings/Settings.h"

#include <QSerialPort>

namespace poledisplay_detail {

constexpr int WriteTimeoutMs = 1000;

Devices::PoleDisplayLinkFactory &installedFactory()
{
    static Devices::PoleDisplayLinkFactory factory;
    return factory;
}

} // namespace poledisplay_detail

namespace Devices {

QString poleDisplayPath()
{
    return Settings::value(QString::fromLatin1(PoleDisplayPathKey)).toString().trimmed();
}

QByteArray poleDisplayReset()
{
    return QByteArray("\x1b@", 2);
}

QByteArray poleDisplayPrice(const QString &text)
{
    // The text "12.50" becomes nine bytes: ESC, Q, A, the five characters and CR.
    return QByteArray("\x1bQA", 3) + text.toLatin1() + '\r';
}

struct SerialPoleDisplayLink::Port
{
    QSerialPort serial;

    bool writeAll(const QByteArray &bytes)
    {
        if (!serial.isOpen() || serial.write(bytes) != bytes.size())
            return false;
        // QSerialPort's write only queues the bytes, so the loop waits until the queue is empty.
        // The timeout holds for each wait, not for the whole message.
        while (serial.bytesToWrite() > 0) {
            if (!serial.waitForBytesWritten(poledisplay_detail::WriteTimeoutMs))
                return false;
        }
        return true;
    }
};

SerialPoleDisplayLink::SerialPoleDisplayLink()
    : m_port(std::make_unique<Port>())
{}

SerialPoleDisplayLink::~SerialPoleDisplayLink() = default;

bool SerialPoleDisplayLink::com_init(const QString &port, int baud)
{
    QSerialPort &serial = m_port->serial;
    // An open port cannot be opened again, so a repeated com_init closes it first.
    serial.close();
    serial.setPortName(port);
    if (!serial.open(QIODevice::WriteOnly))
        return false;
    const bool configured = serial.setBaudRate(baud) && serial.setDataBits(QSerialPort::Data8) &&
                            serial.setParity(QSerialPort::NoParity) &&
                            serial.setStopBits(QSerialPort::OneStop) &&
                            serial.setFlowControl(QSerialPort::NoFlowControl);
    // A port left half configured is closed, so that com_send then fails instead of sending at
    // wrong settings.
    if (!configured)
        serial.close();
    return configured;
}

bool SerialPoleDisplayLink::com_send(const QByteArray &bytes)
{
    return m_port->writeAll(bytes);
}

void SerialPoleDisplayLink::com_rest()
{
    if (!m_port->serial.isOpen())
        return;
    m_port->writeAll(poleDisplayReset());
    m_port->serial.close();
}

std::unique_ptr<PoleDisplayLink> newPoleDisplayLink()
{
    // An empty std::function tests false, which leads to the serial link.
    if (const PoleDisplayLinkFactory &factory = poledisplay_detail::installedFactory())
        return factory();
    return std::make_unique<SerialPoleDisplayLink>();
}

PoleDisplayLinkFactory installPoleDisplayLinkFactory(PoleDisplayLinkFactory factory)
{
    return std::exchange(poledisplay_detail::installedFactory(), std::move(factory));
}

} // namespace Devices
