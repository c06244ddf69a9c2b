#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A cash drawer kicked open through the device it hangs on (a receipt printer's device node,
// such as "/dev/usb/lp0"), named by the setting CashDrawerPathKey. The kick is the ESC/POS
// pulse written as raw bytes; nothing is reported when the device is missing or refuses them,
// so a shop without a drawer works the same.
namespace Devices {

inline constexpr const char *CashDrawerPathKey = "Devices/CashDrawer";

// The configured device path; empty when none is set.
QString cashDrawerPath();

// ESC "p", pin 0, on time 60, off time 255.
QByteArray cashDrawerPulse();

class CashDrawer
{
public:
    virtual ~CashDrawer() = default;
    // Writes `bytes` to the device at `devicePath`; false when it could not.
    virtual bool write(const QString &devicePath, const QByteArray &bytes) = 0;
};

// Writes to an existing device node only: a missing device is never created as a file.
class RawDeviceCashDrawer : public CashDrawer
{
public:
    bool write(const QString &devicePath, const QByteArray &bytes) override;
};

// The drawer in force; before anything is installed a RawDeviceCashDrawer.
CashDrawer &cashDrawer();
// Installs `drawer` (takes ownership) and returns the previous one.
std::unique_ptr<CashDrawer> installCashDrawer(std::unique_ptr<CashDrawer> drawer);

// Sends the pulse to the configured device; false, silently, when none is set or it fails.
bool openCashDrawer();

} // namespace Devices
