// SPDX-License-Identifier: GPL-3.0-or-later
#include "notice/notice_dialog.h"

#include "platform/controls.h"
#include "platform/display_values.h"
#include "platform/qt_text.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tagwright {

// Shows the start-up notice as a frameless modal dialog. The constructor has buildControls() make
// the controls of kControls inside a client widget, then finds them again by object name to fill
// the banner and wire the button, so the names in the table and in the constructor must agree. The
// border is left free around the client widget, and paintEvent() draws it there.
const std::string_view kBannerText =
    QT_TRANSLATE_NOOP("Tagwright", "\r\n"
                                   "\r\n"
                                   "Tagwright Beta v1.3\r\n"
                                   "\r\n"
                                   "Updates available at:\r\n"
                                   "\r\n"
                                   "https://tagwright.example.org\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "Free software, see the licence that came with it.");

namespace {

// In twips, 1440 to the inch: at 15 twips a pixel this is 396 by 322 pixels.
constexpr TwipsSize kClientSize{5940, 4830};
constexpr int kBorder = 1; // pixels: the thin fixed border around the client area
const QColor kDarkPurple(0x40, 0x00, 0x40);

constexpr ControlDesign kControls[] = {
    {"txtAd", ControlKind::MultiLineTextBox, "", {0, 0, 5955, 4095}, {"MS Sans Serif", 13.5}},
    {"ssOK",
     ControlKind::CommandButton,
     QT_TRANSLATE_NOOP("Tagwright", "&OK"),
     {2250, 4200, 1245, 525},
     kLargeBoldFont},
};

void setUpText(QPlainTextEdit &banner)
{
    banner.setFrameShape(QFrame::NoFrame);
    // Disabled, the banner takes no focus or typing, which leaves the keyboard to the OK button.
    banner.setEnabled(false);
    // This is a copy, so the changed option has to be set on the document again to take effect.
    QTextOption centred = banner.document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    banner.document()->setDefaultTextOption(centred);
    setPaletteColor(banner, QPalette::Base, Qt::white);
    setPaletteColor(banner, QPalette::Text, kDarkPurple);
    setPlainBoxText(banner, translated(kBannerText).toStdString());
}

} // namespace

std::span<const ControlDesign> NoticeDialog::controlDesigns()
{
    return kControls;
}

NoticeDialog::NoticeDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAd"));
    setModal(true);
    setPaletteColor(*this, QPalette::Window, Qt::white);

    // The controls sit in a client area inside the border, as they would under a frame.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmAdClient"));
    client->setGeometry(QRect(QPoint(kBorder, kBorder), toPixels(kClientSize)));
    buildControls(client, kControls);
    // Gives nullptr if no text box has this name, and the next line dereferences it.
    auto *banner = client->findChild<QPlainTextEdit *>(QStringLiteral("txtAd"));
    setUpText(*banner);
    // The translations file these texts under the class's earlier name.
    // Without a title the notice has no name for a screen reader to announce.
    setAccessibleName(QCoreApplication::translate("tagwright::FrmAd", "Tagwright"));
    banner->setAccessibleName(QCoreApplication::translate("tagwright::FrmAd", "Notice"));

    auto *ok = client->findChild<QPushButton *>(QStringLiteral("ssOK"));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The border counts on both sides: a 396-pixel client area makes a 398-pixel window.
    setFixedSize(toPixels(kClientSize) + QSize(2 * kBorder, 2 * kBorder));
    centerOnScreen(*this);
}

void NoticeDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height; shrinking it
    // keeps the right and bottom edges inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void showNotice()
{
    NoticeDialog notice;
    // Blocks until the notice closes. The result is ignored, so Escape and OK count the same.
    notice.exec();
}

} // namespace tagwright
