// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_chooser.h"

#include "platform/display_values.h"
#include "platform/path_names.h"
#include "platform/topmost.h"
#include "platform/translation.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace tagwright {

namespace {

struct NameFilter {
    QString description; // as the list gives it
    QString qtFilter;
};

QList<NameFilter> parseFilters(std::string_view filter)
{
    const QStringList parts = translated(filter).split(QLatin1Char('|'));
    QList<NameFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // Qt takes the patterns from the last parentheses and, with the details hidden,
        // shows what stands before them: the description, parentheses and all.
        filters.append({parts.at(i), parts.at(i) + QLatin1String(" (") +
                                         patterns.join(QLatin1Char(' ')) + QLatin1Char(')')});
    }
    return filters;
}

bool showFileDialog(bool save, ChooserValues &values)
{
    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog shows the filter descriptions exactly as given, on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any name, for Open too: Qt looks a name up as its text, in which a file whose name is
    // not UTF-8 does not exist; pathFromQt finds it, and Open says so when nothing is there.
    dialog.setFileMode(QFileDialog::AnyFile);

    const QList<NameFilter> parsed = parseFilters(values.filter);
    QStringList filters;
    for (const NameFilter &filter : parsed)
        filters << filter.qtFilter;
    dialog.setNameFilters(filters);
    if (values.filterIndex >= 1 && values.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(values.filterIndex - 1));
    // After the filter: choosing a filter in a save dialog rewrites the name's extension.
    if (!values.fileName.empty())
        dialog.selectFile(pathToQt(values.fileName));

    keepAboveTopmost(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog.selectedFiles().constFirst();
    const std::optional<std::string> path = pathFromQt(chosen);
    if (!path) {
        // Taking the name as Qt shows it would open, or save to, another file.
        QMessageBox told(
            QMessageBox::NoIcon, QStringLiteral("Tagwright"),
            translated(QT_TRANSLATE_NOOP("Tagwright", "Tagwright cannot tell which file \"%1\" "
                                                      "is: its name is not UTF-8, and no single "
                                                      "file in its folder matches it. Nothing "
                                                      "was opened or saved."))
                .arg(chosen),
            QMessageBox::Ok, QApplication::activeWindow());
        keepAboveTopmost(told);
        told.exec();
        return false;
    }
    values.fileName = *path;
    // With the details hidden, Qt reports the filter by its description alone.
    const QString chosenFilter = dialog.selectedNameFilter();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters.at(i) == chosenFilter ||
            parsed.at(i).description.simplified() == chosenFilter) {
            values.filterIndex = static_cast<int>(i) + 1;
            break;
        }
    }
    return true;
}

bool showColorDialog(ChooserValues &values)
{
    QColorDialog dialog(fromColorValue(values.color), QApplication::activeWindow());
    // A desktop's own chooser is a window of another toolkit that cannot be kept above the
    // palettes.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    keepAboveTopmost(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values.color = toColorValue(dialog.selectedColor());
    return true;
}

bool showFontDialog(ChooserValues &values)
{
    QFontDialog dialog(QApplication::activeWindow());
    if (!values.fontName.empty())
        dialog.setCurrentFont(toQFont(chosenFont(values)));
    dialog.setOption(QFontDialog::DontUseNativeDialog); // as the colour chooser
    keepAboveTopmost(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    offerFont(values, toFontSetting(dialog.selectedFont()));
    return true;
}

} // namespace

QStringList toNameFilters(std::string_view filter)
{
    QStringList filters;
    for (const NameFilter &parsed : parseFilters(filter))
        filters << parsed.qtFilter;
    return filters;
}

bool QtChooser::show(ChooserAction action, ChooserValues &values)
{
    switch (action) {
    case ChooserAction::Open:
    case ChooserAction::Save:
        return showFileDialog(action == ChooserAction::Save, values);
    case ChooserAction::Color:
        return showColorDialog(values);
    case ChooserAction::Font:
        return showFontDialog(values);
    }
    return false;
}

} // namespace tagwright
