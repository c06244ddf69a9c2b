#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// The member grades of zt_member_Grade: the price a grade pays (a price caption, or "折扣"
// for a discount of its own), its discount factor and its points band.

// One grade as the window's boxes hold it.
struct MemberGradeRecord
{
    qint64 RecID = 0; // 0: a new grade
    QString Grade;    // as typed
    QString Style;
    QString Dis; // number text
    bool bScore = false;
    QString score1; // number text; empty stores no value
    QString score2;
};

// Every grade, in RecID order.
Db::Rows LoadMemberGrades();

// The choices of the price box: "会员价", "批发价", "零售价", then the captions of the three
// custom prices (an empty entry for one without a caption).
QStringList MemberGradeStyles();

enum class StyleKind { Price, Discount };
// A discount of its own for "折扣"; any other text names a price column.
StyleKind GetStyleKind(const QString &style);

enum class GradeNameCheck {
    Passed,
    Empty,     // "会员等级不能为空!"
    TooLong,   // "会员等级太长，请简写！"
    Duplicate, // "会员等级重复，请重新输入！"
};
// The grade name as typed (not trimmed): not empty, at most 20 GBK bytes, and not another
// grade's. Adding, any grade of the name is a duplicate; modifying, only when the name
// differs from `nameBefore`.
GradeNameCheck CheckGradeNameText(const QString &name, bool adding, const QString &nameBefore);
QString GradeNameMessage(GradeNameCheck check);

enum class DiscountCheck {
    Accepted,
    NotNumber,  // "折扣应该为数字！"
    OutOfRange, // "不正常折扣输入!"
    Zero,       // accepted only after the user's confirmation
};
DiscountCheck CheckDiscountText(const QString &discount);

// Writes the grade: a new row when RecID is 0, else that row. Answers the RecID. Throws when
// a number box holds no number ("“x”不是有效的数值"), before anything is written.
qint64 SaveMemberGrade(const MemberGradeRecord &grade);

// Deletes the grade. Customers of the grade keep its name.
void DeleteMemberGrade(qint64 recId);
