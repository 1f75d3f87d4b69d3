// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/printer.h"

#include <QPageLayout>

#include <optional>

class QPrinter;

namespace tagwright {

// The system's default printer through Qt Print Support: Print with no dialog, Qt's print
// preview, and PDF files, all drawn by printPages (platform/printed_pages.h). The page set-up
// chosen in a preview holds for the pages printed and written after it, for this run.
class QtPrinter final : public Printer {
public:
    bool available() const override;
    IoResult print(const PrintJob &job) override;
    // The preview stands over the active window.
    IoResult preview(const PrintJob &job) override;
    IoResult exportPdf(const PrintJob &job, const std::string &path) override;

private:
    // The pages as the preview's page set-up left them, or else as the default printer's.
    void setUpPages(QPrinter &printer) const;

    std::optional<QPageLayout> m_pageLayout;
};

} // namespace tagwright
