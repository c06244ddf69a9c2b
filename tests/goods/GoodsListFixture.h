#pragma once

#include "goods/GoodsList.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/LayoutList.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace goodslisttest {

// A temporary program folder for tests of the goods list window.
class GoodsListFixture : public ::testing::Test
{
protected:
    // The goods list, sized and shown.
    static std::unique_ptr<TForm_GoodsList> openWindow()
    {
        return testkit::openSized<TForm_GoodsList>(1200, 700);
    }

    // The goods numbers of the list's rows, top to bottom; with `marks` a marked goods ends
    // in "*".
    static QStringList numbers(const TForm_GoodsList &window, bool marks = false)
    {
        QStringList result;
        const LayoutList *list = window.ListView2;
        for (int row = 0; row < list->records()->rowCount(); ++row)
            result << list->hiddenValue(row, "GoodsNO") +
                          (marks && list->hiddenValue(row, "flag") == "1" ? QString("*")
                                                                          : QString());
        return result;
    }

    TestProgramFolder folder;
};

} // namespace goodslisttest
