// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

namespace tagwright {

// The text of Help > About Tagwright: the program and its version, the notice's lines, and
// the licence.
QString aboutText();

// Help > About Tagwright: aboutText() and an OK button.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
};

} // namespace tagwright
