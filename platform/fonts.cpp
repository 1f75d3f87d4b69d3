// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace tagwright {

void installFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               QStringList{QStringLiteral("Liberation Sans"),
                                           QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("Times")});
}

std::jthread preloadFontConfiguration()
{
    // Qt's font database starts by initialising fontconfig, which reads its configuration
    // files and font caches; once that is done, Qt's own FcInit() returns at once.
    return std::jthread([] { FcInit(); });
}

} // namespace tagwright
