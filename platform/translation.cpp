// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <string>

namespace tagwright {

QString translated(std::string_view text)
{
    const std::string source(text); // translate() wants a terminated string
    return QCoreApplication::translate(kTranslationContext, source.c_str());
}

QString installTranslations(const QLocale &locale)
{
    // uiLanguages() lists the user's choices in order (LANGUAGE, then LC_ALL, LC_MESSAGES,
    // LANG), each from its most to its least specific form (de-Latn-DE, de-DE, de); the load
    // falls back from one to the next by itself.
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (language == QLatin1String("C") || language == QLatin1String("en") ||
            language.startsWith(QLatin1String("en_")))
            return {};
        auto program = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (!program->load(QLatin1String("tagwright_") + language,
                           QStringLiteral(":/translations")))
            continue;
        const QString installed = program->language();
        QCoreApplication::installTranslator(program.release());
        auto qt = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (qt->load(QLatin1String("qtbase_") + language,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt.release());
        return installed;
    }
    return {};
}

} // namespace tagwright
