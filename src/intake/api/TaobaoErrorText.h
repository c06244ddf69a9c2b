#pragma once

#include <QString>

// The message of a Taobao error reply's numeric code, as the download log shows it when the
// reply carries no detailed message; "未知" for a code the platform did not document. Messages
// are kept exactly, trailing blanks included.
QString TaobaoErrorText(int code);
