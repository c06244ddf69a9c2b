#pragma once

#include "order/registration/OrderTextValues.h"

#include <QString>

// Reading the values of an order out of text the seller pasted: labelled values ("收件人：",
// "邮编：", ...) and the order text templates kept in the business database. The text is
// outside input: it only ever becomes field values, never part of a statement.

// The pasted text with every line ending as CR LF: CR LF stays, a lone LF or a lone CR becomes
// CR LF. The parsers look for CR as the end of a line.
QString ToCrLfLineEnds(const QString &text);

// The value of `field` after the first of its labels found in `orderText` (each label stem
// tried with "：", ":" and " "; the English country labels without "："), up to the end of the
// line; for GoodsPrice up to "元" first and, when no label finds one, up to the line end. The
// first label that occurs with a line end after it decides, even with an empty value. Empty
// when no label does; never "未知". BuyerName has no labels.
QString ExtractLabelledValue(const QString &orderText, OrderTextField field);

// The TemplateName of the first keyword row (in the table's own order) of type "新建订单" whose
// non-empty KewWord occurs in `orderText`, case-sensitively; empty when none does.
QString FindTemplateByKeyword(const QString &orderText);

// Fills the fields that the items of template `templateName` name, in the table's own order
// (a later item for a field wins): each value is the trimmed text between the item's tagHead
// and tagTail, "未知" when they are not found in that order. Items with an empty tagHead or
// tagTail, or naming no known field, change nothing; other fields keep their values.
void ParseOrderTextByTemplate(const QString &templateName, const QString &orderText,
                              OrderTextValues &values);
