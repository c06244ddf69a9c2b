#pragma once

#include <QString>

// Numbers of business documents by the plans of zt_NOPlan; with `save` the number is
// recorded in zt_NO as issued. Without `save` the call only previews the number the next
// document would get now; the number taken on save may differ.
//
// The number is worked out and recorded inside one immediate transaction on MainConnStr, so
// Kelvo and Quilldesk never issue the same number. A caller that already holds a transaction
// on that connection holds the write lock already (every Db::Transaction takes it at once).
// Database errors propagate.
QString GetNextDocumentNo(const QString &typeCode, bool save);
