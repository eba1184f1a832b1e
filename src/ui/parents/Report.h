#pragma once
// The one-page PDF report a parent prints: the figures, the chart of the last days and every
// character coloured by its state (as many as the page holds, those to review first).

#include "parents/Record.h"

#include <QString>

#include <cstdint>

namespace kivola {

// Writes the report to path; false when the file cannot be written.
bool WriteReport(const QString& path, const parents::Record& record, const QString& childName,
                 std::int64_t now);

} // namespace kivola
