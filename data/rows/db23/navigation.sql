-- Page styles of the navigation page: files navigation/<PageName>.html.

INSERT INTO "Interface" (StyleName, PageName) VALUES
    ('标准页面', 'navigate'),
    ('空白页面', 'blank');
