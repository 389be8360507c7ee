#pragma once

#include <QString>
#include <functional>

// The text of the failure that made the last entry point return non-zero.
void setLastError(const QString &text);
const char *lastErrorUtf8();

// Runs an entry point's body; no exception crosses the C ABI: a failure becomes status 1
// with its text kept for LibLastError.
int runEntryPoint(const std::function<void()> &body);
