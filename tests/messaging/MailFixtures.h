#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QString>

// Rows the mail tests share.

inline void addMailTemplate(const QString &name, const QString &type, const QString &title,
                            const QString &content)
{
    Db::insertRow(MainConnStr, "zt_MailTemplate",
                  {{"Name", name}, {"Type", type}, {"Title", title}, {"Content", content}});
}

// The seller's own details, every column the mails read, as the only zt_UserInfo row.
inline void putFullSeller()
{
    Db::exec(MainConnStr, "DELETE FROM zt_UserInfo");
    Db::insertRow(MainConnStr, "zt_UserInfo",
                  {{"nikemane", "卖家"},
                   {"name", "王老板"},
                   {"MS", "13900001111"},
                   {"Phone", "0571-5555"},
                   {"Email", "me@shop.cn"},
                   {"QQ", "8888"},
                   {"Adr", "卖家地址"},
                   {"Zip", "310000"},
                   {"website", "http://me"}});
}
