#pragma once

#include "catalogue/SelExpressModal.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/PrintSupport.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QTimer>

#include <functional>

// What the printing tests of the shipping window share: the shipped templates they print with,
// a modal dialog's answer, and the shared print helpers of tests/support.
namespace shippingprint_test {

using namespace print_test;

inline void installTemplates(const TestProgramFolder &folder)
{
    installReportTemplates(folder,
                           {"发货单.xml", "货运单.xml", "货运单-EMS.xml", "货运单-邮政包裹.xml"});
}

// Runs `act` on the modal dialog of type D once it is up.
template <typename D> void whenModal(std::function<void(D *)> act, int attempts = 50)
{
    QTimer::singleShot(0, [act, attempts] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (attempts > 0)
                whenModal<D>(act, attempts - 1);
            return;
        }
        act(dialog);
    });
}

} // namespace shippingprint_test
