#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Small questions about the current ERP session, each answered by one short query on
// "Data_Base". Database failures reach the caller.

// The company's legal name in upper case (ASCII letters only); "<Todas>" for code <= 0.
QString NomeEmpresa(double codigoEmpresa);

// The session's working company; 0 when the session has none. A value that is not a whole
// 32-bit code is a DatabaseError, never a wrapped or rounded company.
QVariant EmpresaAtual();

// The server's clock as a day number (days since 30/12/1899, time as the fraction).
double DataHoraServidor();

// Day-number conversions shared with the clock comparison of the report request.
double toDayNumber(const QDateTime &dateTime);
QDateTime fromDayNumber(double dayNumber);
