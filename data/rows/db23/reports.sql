-- Further waybill templates: overprints of other courier forms, chosen in the template
-- picker or per shipping style (the default styles of every report are in report.sql).

INSERT INTO reportSource (ID, ReportName, Style, "File") VALUES
    (13, '货运单', 'EMS', '货运单-EMS.xml'),
    (14, '货运单', '邮政包裹详情单', '货运单-邮政包裹.xml');
