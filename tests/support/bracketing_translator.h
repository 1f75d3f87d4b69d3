// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/translation.h"

#include <QLatin1String>
#include <QString>
#include <QTranslator>

namespace tagwright {

// Brackets every text of the program's context, to show which texts go through translation.
class BracketingTranslator final : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (QLatin1String(context) != QLatin1String(kTranslationContext))
            return {};
        return QLatin1Char('[') + QString::fromUtf8(sourceText) + QLatin1Char(']');
    }
    bool isEmpty() const override { return false; }
};

} // namespace tagwright
