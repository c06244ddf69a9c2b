#pragma once

#include "order/registration/OrderTextValues.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Lines joined with CR LF, as pasted text arrives at the parsers.
inline QString crlf(const QStringList &lines)
{
    return lines.join("\r\n");
}

// Readable failures: texts and order text values printed as UTF-8.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const OrderTextValues &values, std::ostream *os)
{
    const auto field = [os](const char *name, const QString &value) {
        if (!value.isEmpty())
            *os << name << '=' << '"' << value.toStdString() << "\" ";
    };
    *os << "{ ";
    field("TradeNO", values.TradeNO);
    field("CustomerID", values.CustomerID);
    field("Email", values.Email);
    field("GoodsName", values.GoodsName);
    field("GoodsCount", values.GoodsCount);
    field("GoodsPrice", values.GoodsPrice);
    field("Postage", values.Postage);
    field("RcvName", values.RcvName);
    field("RcvTel", values.RcvTel);
    field("RcvMS", values.RcvMS);
    field("RcvCountry", values.RcvCountry);
    field("RcvProvince", values.RcvProvince);
    field("RcvCity", values.RcvCity);
    field("RcvTown", values.RcvTown);
    field("RcvAdr", values.RcvAdr);
    field("RcvZip", values.RcvZip);
    field("Remark", values.Remark);
    field("GoodsNO", values.GoodsNO);
    field("QQ", values.QQ);
    field("BuyerName", values.BuyerName);
    *os << '}';
}
