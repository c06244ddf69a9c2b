-- Address and logistics data, import staging and statistics scratch tables.
CREATE TABLE Adr_povince (
    provinceID TEXT COLLATE NOCASE,
    province TEXT COLLATE NOCASE
);
CREATE TABLE Adr_city (
    cityID TEXT COLLATE NOCASE,
    city TEXT COLLATE NOCASE,
    father TEXT COLLATE NOCASE
);
CREATE TABLE Adr_area (
    area TEXT COLLATE NOCASE,
    father TEXT COLLATE NOCASE
);
CREATE TABLE zip (
    Provice TEXT COLLATE NOCASE,
    ID REAL,
    Area TEXT COLLATE NOCASE,
    Zip TEXT COLLATE NOCASE
);
