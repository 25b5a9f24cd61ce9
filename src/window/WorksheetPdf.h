// The worksheet on paper: draws the pages that Worksheet lays out (lines,
// box outlines and texts in millimetres on A4 portrait) into a PDF with
// Qt's PDF writer, as the layout says (its page size, pen and typeface: the
// first of Worksheet::Families installed), the texts embedded as real text.
// Needs a QGuiApplication (the offscreen platform will do: no display).
#pragma once

#include <QString>
#include <vector>

#include "host/Worksheet.h"

class QIODevice;

namespace WorksheetPdf {

// Writes the pages as one PDF to an open device, titled by the first page's
// title, with `creator` as the program that made it. False when the device
// takes no PDF (it cannot be written).
bool Write(const std::vector<Worksheet::Page>& pages, QIODevice& device, const QString& creator);

} // namespace WorksheetPdf
