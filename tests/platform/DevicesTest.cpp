/*
 * Checks the bytes sent to the pole display and the cash drawer, and the way they reach a device.
 * The serial link is driven against a pseudo-terminal, the raw drawer against an ordinary file,
 * and the settings against recording fakes. Bytes are first compared with literals, after which
 * the same builder functions supply the expected values for the write tests.
 */
#include "platform/devices/CashDrawer.h"
#include "support/DeviceFakes.h"
#include "platform/devices/PoleDisplay.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace devicestest {

// A pseudo-terminal standing in for the display's serial port: the link writes to the slave
// side, the test reads what arrived on the master side.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        // On failure m_slave stays -1, so ready() is false and the destructor closes only what was
        // opened.
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
        // Held open so the terminal lives on while the link opens and closes it.
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    // The object owns two descriptors; a copy would close them a second time.
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool ready() const { return m_master >= 0 && m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Reads until `count` bytes came or a second passed without any.
    QByteArray read(int count)
    {
        QByteArray bytes;
        while (bytes.size() < count) {
            pollfd poller{m_master, POLLIN, 0};
            // The second is counted afresh for each chunk, so slow but steady output is still read
            // whole.
            if (poll(&poller, 1, 1000) <= 0)
                break;
            char buffer[64];
            // A chunk may bring more than was asked for. Surplus bytes stay in the result, so a
            // comparison with the expected bytes fails on them.
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.append(buffer, int(got));
        }
        return bytes;
    }

    // Line settings belong to the terminal, not to a descriptor, so the speed the link set through
    // its own descriptor shows here.
    speed_t outputSpeed() const
    {
        termios settings{};
        tcgetattr(m_slave, &settings);
        return cfgetospeed(&settings);
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

TEST(DevicesTest, ByteSequencesOfTheDisplayAndTheDrawer)
{
    EXPECT_EQ(Devices::poleDisplayReset(), QByteArray("\x1b@"));
    EXPECT_EQ(Devices::poleDisplayPrice("0"), QByteArray("\x1bQA0\r"));
    EXPECT_EQ(Devices::poleDisplayPrice("12.5"), QByteArray("\x1bQA12.5\r"));
    // The length is given because the third byte is zero; without it the array would end after two
    // bytes.
    EXPECT_EQ(Devices::cashDrawerPulse(), QByteArray("\x1bp\x00\x3c\xff", 5));
}

TEST(DevicesTest, SerialLinkWritesTheBytesToTheDevice)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    Devices::SerialPoleDisplayLink link;
    EXPECT_FALSE(link.com_send("\x1b@")); // not open yet

    ASSERT_TRUE(link.com_init(terminal.slavePath(), Devices::PoleDisplayBaud));
    EXPECT_EQ(terminal.outputSpeed(), speed_t(B2400));
    const QByteArray price = Devices::poleDisplayPrice("12.5");
    ASSERT_TRUE(link.com_send(price));
    // Reading the price empties the terminal, so the next read sees only what com_rest sends.
    EXPECT_EQ(terminal.read(price.size()), price);

    // Resting clears the display and lets the port go.
    link.com_rest();
    EXPECT_EQ(terminal.read(2), QByteArray("\x1b@"));
    EXPECT_FALSE(link.com_send(price));
    // Resting a link that is already closed must do no harm.
    link.com_rest();

    EXPECT_FALSE(link.com_init("/dev/zorbin-no-such-display", Devices::PoleDisplayBaud));
}

TEST(DevicesTest, RawDrawerWritesToAnExistingDeviceOnly)
{
    QTemporaryDir dir;
    const QString device = dir.filePath("lp0");
    {
        // The inner scope closes the file before the drawer opens it by path.
        QFile node(device);
        ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    }
    Devices::RawDeviceCashDrawer drawer;
    EXPECT_TRUE(drawer.write(device, Devices::cashDrawerPulse()));
    QFile written(device);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), Devices::cashDrawerPulse());

    // A missing device is never created as a file.
    const QString missing = dir.filePath("lp9");
    EXPECT_FALSE(drawer.write(missing, Devices::cashDrawerPulse()));
    EXPECT_FALSE(QFile::exists(missing));
    // With no device set the path is empty, and that counts as a failed write.
    EXPECT_FALSE(drawer.write(QString(), Devices::cashDrawerPulse()));
}

TEST(DevicesTest, SettingsNameTheDevicesAndTheFakesRecord)
{
    QTemporaryDir config;
    // The settings folder is shared by the whole process; it points at the temporary folder until
    // the last line of the test.
    Settings::setFolder(config.path());
    Devices::ScopedCashDrawer drawer;

    EXPECT_TRUE(Devices::poleDisplayPath().isEmpty());
    EXPECT_FALSE(Devices::openCashDrawer()); // nothing set: nothing written
    EXPECT_TRUE(drawer.drawer().writes().isEmpty());

    // The blanks around the path are dropped before it reaches the drawer, as the recorded
    // devicePath shows.
    Settings::setValue(Devices::CashDrawerPathKey, " /dev/usb/lp0 ");
    Settings::setValue(Devices::PoleDisplayPathKey, "/dev/ttyUSB0");
    EXPECT_EQ(Devices::poleDisplayPath(), "/dev/ttyUSB0");
    EXPECT_TRUE(Devices::openCashDrawer());
    ASSERT_EQ(drawer.drawer().writes().size(), 1);
    EXPECT_EQ(drawer.drawer().writes().first().devicePath, "/dev/usb/lp0");
    EXPECT_EQ(drawer.drawer().writes().first().bytes, Devices::cashDrawerPulse());
    drawer.drawer().setResult(false);
    EXPECT_FALSE(Devices::openCashDrawer());

    {
        Devices::ScopedPoleDisplay display;
        display.record()->initResult = false;
        // One result for two sends: "a" takes the false, and "b" finds the list used up and
        // succeeds.
        display.record()->sendResults = {false};
        // The link has to be made while the fake is in scope, as that is when the factory hands
        // out recording links.
        auto link = Devices::newPoleDisplayLink();
        EXPECT_FALSE(link->com_init("/dev/ttyUSB0", 2400));
        EXPECT_FALSE(link->com_send("a"));
        EXPECT_TRUE(link->com_send("b"));
        link->com_rest();
        EXPECT_EQ(display.record()->links, 1);
        EXPECT_EQ(display.record()->calls,
                  QStringList({"com_init /dev/ttyUSB0 2400", "com_send", "com_send", "com_rest"}));
        // A send that reports failure is recorded with its bytes all the same.
        EXPECT_EQ(display.record()->sent, QList<QByteArray>({"a", "b"}));
    }
    // Without the fake the program's own serial link is made again.
    EXPECT_NE(dynamic_cast<Devices::SerialPoleDisplayLink *>(Devices::newPoleDisplayLink().get()),
              nullptr);
    Settings::setFolder(QString());
}

} // namespace devicestest
