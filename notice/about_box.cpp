// SPDX-License-Identifier: GPL-3.0-or-later
#include "notice/about_box.h"

#include "core/command_line.h"
#include "notice/notice_dialog.h"
#include "platform/qt_text.h"
#include "platform/topmost.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagwright {

// Builds the About dialog around one block of plain text. aboutText() joins the version, the
// banner shared with the start-up notice and the licence line, with a blank line between them; the
// constructor shows the result in a selectable label above an OK button.
QString aboutText()
{
    // The notice's own blank lines place it in its box; here they would only push it down.
    QString notice = translated(kBannerText);
    // Done after the translation, since the lookup key is the source text with its CR LF breaks
    // intact.
    notice.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return fromUtf8Exact(versionText()) + QLatin1String("\n\n") + notice.trimmed() +
           QLatin1String("\n\n") +
           translated(QT_TRANSLATE_NOOP("Tagwright", "Licence: GNU General Public License, "
                                                     "version 3 or later (GPL-3.0-or-later)"));
}

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    keepAboveTopmost(*this);
    setWindowTitle(tr("About Tagwright"));

    auto *text = new QLabel(aboutText(), this);
    text->setObjectName(QStringLiteral("lblAbout"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK accepts the dialog; the title bar's close button rejects it instead.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    // Takes the size from the finished layout first, so that the centring works with the final
    // size.
    adjustSize();
    centerOnScreen(*this);
}

} // namespace tagwright
