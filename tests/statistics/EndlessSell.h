#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/staSell.h"
#include "support/LongReads.h"

#include <functional>

namespace testkit {

// The sales summary whose read, once made endless, runs until it is stopped.
class EndlessSell : public TForm_staSell
{
public:
    bool endless = false;

protected:
    std::function<Db::RowSet()> reportRead() const override
    {
        if (!endless)
            return TForm_staSell::reportRead();
        return [] {
            Db::scalar(MainConnStr, EndlessCount);
            return Db::RowSet();
        };
    }
};

} // namespace testkit
