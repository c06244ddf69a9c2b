#pragma once

#include "operations/Notices.h"

#include <QString>

// The shipping window's SMS text: the template filled for order `key` with the order's values
// (商品名称, 客户姓名, 客户网名, 成交时间, 发货时间, 收款时间, 店铺名称, 应收邮资, 款项合计,
// 发货方式, 包裹编号, 实际收款). An empty key gives the template unchanged, nothing read; a
// missing order or order without goods lines comes back as a notice and is filled with empty
// values.
FilledSms FillShippingSmsTemplate(const QString &key, const QString &templateText);
