-- Built-in defaults: grid layouts and the grid designer's field index.
CREATE TABLE defaultGrid (
    RecID INTEGER PRIMARY KEY AUTOINCREMENT,
    GridType TEXT COLLATE NOCASE,
    FieldCaption TEXT COLLATE NOCASE,
    FieldName TEXT COLLATE NOCASE,
    nWidth REAL,
    Pos REAL
);
CREATE TABLE TableFieldIndex (
    TableName TEXT COLLATE NOCASE,
    FieldName TEXT COLLATE NOCASE,
    FieldCaption TEXT COLLATE NOCASE,
    nWidth REAL
);
