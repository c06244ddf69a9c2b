#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// A customer pole display on a serial line: the link offers the three calls a display
// driver offers (open the port, send bytes, let the display rest), and the helpers build the
// display's byte sequences. Which serial device the display hangs on is the setting
// PoleDisplayPathKey; an empty setting means the shop has no display.
namespace Devices {

inline constexpr const char *PoleDisplayPathKey = "Devices/PoleDisplay";
inline constexpr int PoleDisplayBaud = 2400;

// The configured device path (for instance "/dev/ttyUSB0"); empty when none is set.
QString poleDisplayPath();

// ESC "@": clears the display and resets it.
QByteArray poleDisplayReset();
// ESC "Q" "A", the text, CR: shows the text as the price line.
QByteArray poleDisplayPrice(const QString &text);

class PoleDisplayLink
{
public:
    virtual ~PoleDisplayLink() = default;

    // Opens `port` (a device path) at `baud`; true when the display can be written to.
    virtual bool com_init(const QString &port, int baud) = 0;
    // Sends the bytes; true when all of them went out. False while the port is not open.
    virtual bool com_send(const QByteArray &bytes) = 0;
    // Clears the display and closes the port; nothing when it is not open.
    virtual void com_rest() = 0;
};

// The link over QSerialPort: 8 data bits, no parity, one stop bit, no flow control.
class SerialPoleDisplayLink : public PoleDisplayLink
{
public:
    SerialPoleDisplayLink();
    ~SerialPoleDisplayLink() override;

    bool com_init(const QString &port, int baud) override;
    bool com_send(const QByteArray &bytes) override;
    void com_rest() override;

private:
    struct Port;
    std::unique_ptr<Port> m_port;
};

using PoleDisplayLinkFactory = std::function<std::unique_ptr<PoleDisplayLink>()>;

// A new link as the program makes them: a serial link unless a test installed its own maker.
std::unique_ptr<PoleDisplayLink> newPoleDisplayLink();
// Installs `factory` (an empty one restores the serial link) and returns the previous one.
PoleDisplayLinkFactory installPoleDisplayLinkFactory(PoleDisplayLinkFactory factory);

} // namespace Devices
