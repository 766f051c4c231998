#pragma once

#include <QDate>
#include <QString>

namespace tovren::engine {
class TqxReport;
}

namespace tovren::app {

/// What a calibration page says it was printed with.
struct CalibrationNote
{
    QString printerName;
    double offsetXMm = 0;
    double offsetYMm = 0;
    double scalePercent = 100;
    QDate printed;

    /// "打印机 NAME   水平偏移 1.50 毫米   垂直偏移 -0.80 毫米   缩放 102.00%   2026-12-13".
    QString text() const;
};

/// Replaces @p report's prepared pages with one calibration page on the paper of its first
/// template page: a millimetre ruler grid (a line every millimetre, heavier every 5 and 10, with
/// the centimetres numbered), the printer and calibration of @p note, and the outline of every
/// field of that page in the places the template gives them, named by the field it prints
/// ("学生学号 Memo1") or by the object.
///
/// Printed through the printer's calibration on a sheet laid over a blank form, it shows how far
/// the fields still are from the form's boxes; the clerk reads the remaining offsets off the
/// grid. False when the template has no page.
bool makeCalibrationPage(engine::TqxReport &report, const CalibrationNote &note);

} // namespace tovren::app
