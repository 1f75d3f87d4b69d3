// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <span>
#include <string_view>

namespace tagwright {

struct ControlDesign;

// The banner's lines joined by CR LF, with no break after the last.
extern const std::string_view kBannerText;

// The notice that greets the user once per run: no title bar, the banner text, and an OK
// button that holds the focus and closes it.
class NoticeDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the notice: builds its controls and centres it on the screen.
    explicit NoticeDialog(QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Shows the notice modally and returns once it is closed.
void showNotice();

} // namespace tagwright
