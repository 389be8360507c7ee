#pragma once

#include <QStringList>

// "Compras do Resumo" of the grand total on a real database (a demo of many years): the
// statement read into the grid, then sorts, a reversal, grouping by seller and a filter,
// each measured by the event loop's worst stall; prints those and the peak memory.
//   bench_report drilldown URL DE ATE      (dates dd/mm/yyyy)
int drillDownStalls(const QStringList &args);
