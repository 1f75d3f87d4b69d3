// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

namespace tagwright {

// The user's settings file, Tagwright/Tagwright.conf in the user's config folder: the one
// place where the program keeps what it remembers from one run to the next.
class UserSettings : public QSettings {
public:
    UserSettings()
        : QSettings(QStringLiteral("Tagwright"), QStringLiteral("Tagwright"))
    {}
};

} // namespace tagwright
