-- Built-in defaults: grid layouts and the grid designer's field index.
CREATE TABLE defaultGrid (
    RecID INTEGER PRIMARY KEY AUTOINCREMENT
);
