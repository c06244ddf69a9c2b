#pragma once

#include <QString>

#include <optional>

// The goods class table zt_GoodsClass: a class is known by its Level and Code; goods name their
// class by its path, the names from the top level down joined by ">>". Everything runs on
// MainConnStr.

// The settings of a class as its dialogs show them: texts as typed ("1"/"0" for DefineNO).
// An empty number text leaves its column empty.
struct TGoodsClassSettings
{
    QString DefineNO = QStringLiteral("0");
    QString DefinePre;
    QString DefineLen;
    QString DefinePos;
    QString OrderPos;
};

// A class to create.
struct TNewGoodsClass
{
    QString Code;
    QString Name;
    QString Father; // empty on level 0
    int Level = 0;
    TGoodsClassSettings Settings;
};

// The text a class is shown by in the class window: "[" + code + "]-" + name.
QString ClassCodeName(const QString &code, const QString &name);

// True when a class of level `level` + 1 has `code` as its father.
bool HasSubclasses(const QString &code, int level);

// Code or Name of the class of `level` shown as `nodeText` (its Code_Name); empty when none.
QString GetNodeClassCode(int level, const QString &nodeText);
QString GetNodeClassName(int level, const QString &nodeText);

bool ClassCodeExists(int level, const QString &code);
// True when a class of `level`, under any father, is named `name`.
bool ClassNameExists(int level, const QString &name);

// The first free code of `level` below `fatherCode`: the father's code followed by 01 ... 09,
// then 10, 11, ...
QString ProposeClassCode(int level, const QString &fatherCode);

// True when `text` is empty or a whole number, as the class dialogs accept their numbers.
bool IsOptionalWholeNumber(const QString &text);

// Appends the class with its running counter at 1; bChild is left to RefreshClassChildFlags.
void AddGoodsClass(const TNewGoodsClass &entry);

// The settings of the class of `level` and `code`; nullopt when there is none.
std::optional<TGoodsClassSettings> ReadGoodsClassSettings(int level, const QString &code);

// Gives the class of `level` and `code` its new name and settings and rewrites the goods
// paths from `oldPath` to `newPath`, all in one transaction.
void ModifyGoodsClass(int level, const QString &code, const QString &newName,
                      const TGoodsClassSettings &settings, const QString &oldPath,
                      const QString &newPath);

// Gives every goods whose class path is `oldPath`, or begins with `oldPath` followed by ">>",
// `newPath` in place of that beginning. Answers the number of goods changed.
int RewriteGoodsClassPaths(const QString &oldPath, const QString &newPath);

// Deletes the class row; its goods keep their class paths.
void DeleteGoodsClass(int level, const QString &code);

// Sets bChild of every class of levels 0 to 4 to whether it has subclasses.
void RefreshClassChildFlags();
