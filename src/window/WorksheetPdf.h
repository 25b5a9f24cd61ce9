// The worksheet on paper: draws the pages that Worksheet lays out (lines,
// box outlines and texts in millimetres on A4 portrait) into a PDF with
// Qt's PDF writer, as the layout says (its page size, pen and typeface: the
// first of Worksheet::Families installed), the texts embedded as real text.
// Needs a QGuiApplication (the offscreen platform will do: no display).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "host/Worksheet.h"

class QIODevice;

namespace WorksheetPdf {

// Writes the pages as one PDF to an open device, titled by the first page's
// title, with `creator` as the program that made it. False when the device
// takes no PDF (it cannot be written).
bool Write(const std::vector<Worksheet::Page>& pages, QIODevice& device, const QString& creator);

// The families the worksheet's texts are set in, the first found first.
QStringList TextFamilies();

// Whether the toolkit finds one of `families`, and a face of it that draws
// Japanese (its writing systems say so, and it has the glyphs of the
// worksheet's kanji, kana and full-width forms). Where none is found the
// toolkit would set the texts in whatever face it has, a Latin one drawing
// every Japanese character as an empty box. Needs a QGuiApplication.
bool DrawsJapanese(const QStringList& families);

} // namespace WorksheetPdf
