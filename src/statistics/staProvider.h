#pragma once

#include "statistics/StatisticsLedgerWindow.h"

// "供应商分析": per supplier, the stock of its goods with its value, and what they sold in the
// orders completed in the period; 导出 writes the sheet of its own.
class TForm_staProvider : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_staProvider(QWidget *parent = nullptr);
};

// 导出 of the supplier analysis: the grid's rows in the order shown, the figures as plain
// number texts, on the sheet "供应商分析", saved where the user says and opened; an empty grid
// says so and writes nothing.
void ExportProviderAnalysis(RecordGrid *grid);
