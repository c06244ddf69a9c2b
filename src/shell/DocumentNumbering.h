#pragma once

#include <QString>

// Numbers of business documents by the plans of zt_NOPlan; with `save` the number is
// recorded in zt_NO as issued.
QString GetNextDocumentNo(const QString &typeCode, bool save);
