// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tagwright {

// Takes out whatever installTranslations() put in, so that each test starts untranslated.
inline void removeTranslations()
{
    const auto translators =
        qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly);
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The access key of a caption: the letter after a single '&', lower-cased; none for "&&".
inline QString accessKey(const QString &caption)
{
    static const QRegularExpression key(QStringLiteral("(?<!&)&([^&])"));
    const QRegularExpressionMatch match = key.match(caption);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

class Translated : public ::testing::Test {
protected:
    void TearDown() override { removeTranslations(); }
};

} // namespace tagwright
