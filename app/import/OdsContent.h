#pragma once

#include "app/import/SheetData.h"

#include <QByteArray>

namespace tovren::import {

/// Reads the first sheet of an OpenDocument spreadsheet's "content.xml", every cell as the text
/// its paragraphs show: a date or number reads as the spreadsheet program displays it, not as
/// the value behind it. Cells hidden by a merge give nothing; hidden rows and columns are read
/// like the others, as in an .xlsx workbook.
///
/// Repeated rows and cells cost what their values cost: an empty run is skipped whatever its
/// length, and a repeated value is refused before it is stored when it would pass the limits of
/// SheetData. A run reaching past the last row or column a sheet may have is damage. Throws
/// EWorkbookError for that and for XML that is not well formed.
SheetData readOdsContent(const QByteArray &content);

} // namespace tovren::import
