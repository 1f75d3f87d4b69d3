// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tagwright {

// Runs a tool of poppler-utils (pdfinfo, pdftotext, pdffonts, pdftoppm) and gives back what it
// printed; a tool that is missing or fails fails the test.
QString poppler(const char *tool, const QStringList &arguments);

// The page count pdfinfo reports; 0 when it reports none.
int pdfPageCount(const QString &pdf);

// The lines of one page (from 1) as pdftotext lays them out, each run of spaces made one and
// empty lines left out.
QStringList pdfPageLines(const QString &pdf, int page);

} // namespace tagwright
