/*
 * Kicks the cash drawer open by writing one fixed pulse to the device named in the settings.
 * openCashDrawer looks the path up on each call, gives up when it is empty, and otherwise hands
 * path and pulse to the drawer held in installedDrawer, which installCashDrawer can swap.
 */
#include "platform/devices/CashDrawer.h"

#include "platform/db/LiveFiles.h"
#include "platform/settings/Settings.h"

#include <QFile>

namespace cashdrawer_detail {

std::unique_ptr<Devices::CashDrawer> &installedDrawer()
{
    static std::unique_ptr<Devices::CashDrawer> drawer =
        std::make_unique<Devices::RawDeviceCashDrawer>();
    return drawer;
}

} // namespace cashdrawer_detail

namespace Devices {

QString cashDrawerPath()
{
    return Settings::value(QString::fromLatin1(CashDrawerPathKey)).toString().trimmed();
}

QByteArray cashDrawerPulse()
{
    // The length is given because the pulse holds a zero byte: without it the array would end
    // after ESC "p".
    return QByteArray("\x1bp\x00\x3c\xff", 5);
}

bool RawDeviceCashDrawer::write(const QString &devicePath, const QByteArray &bytes)
{
    // A device path naming a data file would cut it to the pulse's bytes.
    if (devicePath.isEmpty() || Db::isLiveDataFile(devicePath))
        return false;
    QFile device(devicePath);
    // Unbuffered, so the count write returns comes from the device and not from a buffer.
    if (!device.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const bool written = device.write(bytes) == bytes.size();
    device.close();
    return written;
}

CashDrawer &cashDrawer()
{
    return *cashdrawer_detail::installedDrawer();
}

std::unique_ptr<CashDrawer> installCashDrawer(std::unique_ptr<CashDrawer> drawer)
{
    return std::exchange(cashdrawer_detail::installedDrawer(), std::move(drawer));
}

bool openCashDrawer()
{
    const QString path = cashDrawerPath();
    if (path.isEmpty())
        return false;
    return cashDrawer().write(path, cashDrawerPulse());
}

} // namespace Devices
