#pragma once

#include <QString>

#include <functional>

// A format a report adds to the export dialog besides its described "Excel" and "PDF" (the
// summary's workbook as printed, its PDF with the chart page). The dialog knows nothing of
// how it is written: it asks before replacing a file, then hands the path over.
struct FormatoExportacao {
    QString nome;     // as "Formato" lists it
    bool pdf = false; // treated as "PDF": ".pdf" is appended to the path and offered by the chooser
    std::function<void(const QString &caminho)> gravar;
};
