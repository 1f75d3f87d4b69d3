// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/body_dialog.h"
#include "dialogs/form_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/rule_dialog.h"
#include "mainwindow/main_window.h"
#include "notice/notice_dialog.h"
#include "palettes/palette_designs.h"
#include "platform/controls.h"
#include "platform/display_values.h"
#include "platform/translation.h"
#include "tests/app/translated.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tagwright {

namespace {

struct DesignedWindow {
    std::string name;
    std::vector<ControlDesign> controls;
};

std::vector<DesignedWindow> everyDesignedWindow()
{
    std::vector<DesignedWindow> windows{{"frmTest", MainWindow::controlDesigns()}};
    const auto add = [&windows](std::string_view name, auto &&designs) {
        windows.push_back({std::string(name), {designs.begin(), designs.end()}});
    };
    for (const Palette palette : {Palette::Headings, Palette::Link, Palette::Format}) {
        const PaletteDesign &design = designOf(palette);
        std::vector<ControlDesign> buttons;
        for (const PaletteButton &button : design.buttons)
            buttons.push_back(button.control);
        add(design.name, buttons);
    }
    add("frmLinks", LinkDialog::controlDesigns());
    add("frmGraphicLink", ImageDialog::controlDesigns());
    add("frmHRInput", RuleDialog::controlDesigns());
    add("frmBody", BodyDialog::controlDesigns());
    add("frmForm", FormDialog::controlDesigns());
    add("frmAd", NoticeDialog::controlDesigns());
    return windows;
}

bool isCaptioned(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::CommandButton ||
           kind == ControlKind::OptionButton || kind == ControlKind::CheckBox;
}

// The face a designed font is drawn in is the first of the faces the program puts in for it,
// one of the same widths; on a machine without it a fallback face of other widths would be
// measured instead, and the fit would prove nothing.
std::string wrongFace(const FontDesign &design)
{
    const QFont font = toQFont(design);
    const QString wanted = QFont::substitutes(font.family()).value(0, font.family());
    const QString drawn = QFontInfo(font).family();
    if (drawn.compare(wanted, Qt::CaseInsensitive) == 0) // substitutes come lower-cased
        return {};
    return (font.family() + QLatin1String(" is drawn in ") + drawn + QLatin1String(" instead of ") +
            wanted + QLatin1String(", is it installed?"))
        .toStdString();
}

// The width the caption needs in its control: the text in the control's own font, and on a
// button the room the style keeps around the text.
int neededWidth(QWidget &control, ControlKind kind, const QString &caption)
{
    const QFontMetrics metrics(control.font());
    const QSize text = metrics.size(Qt::TextShowMnemonic, caption);
    switch (kind) {
    case ControlKind::CommandButton: {
        const auto &button = static_cast<QPushButton &>(control);
        QStyleOptionButton option;
        option.initFrom(&button);
        if (button.isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (button.autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        // Left without its text, the option is not raised to the least width some styles
        // give a captioned button, which the small palette buttons never had.
        return control.style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, text, &button)
            .width();
    }
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
        return control.sizeHint().width(); // the indicator, its spacing and the text
    default:
        return text.width();
    }
}

// The font a caption is measured in: the one the program draws it in, which may narrow a
// label's caption a little (setFittedCaption()), or the control's stated font.
enum class Measured { AsDrawn, AtStatedFont };

// What is wrong with the caption in its control: wider than the control, or, on a label,
// wrapped into more lines than the label is high.
std::string misfit(const ControlDesign &design, const QString &caption, Measured measured)
{
    QWidget parent;
    QWidget &control = *buildControl(&parent, design);
    if (measured == Measured::AtStatedFont)
        control.setFont(toQFont(design.font));
    const int available = control.contentsRect().width();
    const int needed = neededWidth(control, design.kind, caption);
    if (needed > available)
        return "needs " + std::to_string(needed) + " pixels of " + std::to_string(available);
    if (design.kind != ControlKind::Label)
        return {};
    const QFontMetrics metrics(control.font());
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, available, 1 << 16), Qt::TextWordWrap, caption);
    const int lines = wrapped.height() / metrics.lineSpacing();
    const int room = std::max(1, control.contentsRect().height() / metrics.lineSpacing());
    if (lines > room)
        return "takes " + std::to_string(lines) + " lines of " + std::to_string(room);
    return {};
}

void expectEveryCaptionFits(Measured measured)
{
    for (const DesignedWindow &window : everyDesignedWindow()) {
        for (const ControlDesign &design : window.controls) {
            if (!isCaptioned(design.kind) || design.caption.empty())
                continue;
            ASSERT_EQ(wrongFace(design.font), "") << window.name << "." << design.name;
            const QString caption = translated(design.caption);
            EXPECT_EQ(misfit(design, caption, measured), "")
                << window.name << "." << design.name << ": \"" << caption.toStdString() << "\"";
        }
    }
}

void expectUniqueAccessKeysInEachWindow()
{
    for (const DesignedWindow &window : everyDesignedWindow()) {
        QStringList keys;
        for (const ControlDesign &design : window.controls) {
            if (design.kind == ControlKind::Label) // shows its '&' as it is
                continue;
            const QString caption = translated(design.caption);
            const QString key = accessKey(caption);
            if (key.isEmpty())
                continue;
            EXPECT_FALSE(keys.contains(key)) << window.name << ": '" << key.toStdString()
                                             << "' again in " << caption.toStdString();
            keys << key;
        }
    }
}

TEST_F(Translated, AccessKeysAreUniqueInEachWindowInEitherLanguage)
{
    expectUniqueAccessKeysInEachWindow();
    ASSERT_EQ(installTranslations(QLocale(QLocale::German)), "de");
    expectUniqueAccessKeysInEachWindow();
}

// The design's own captions, which were made for a slightly narrower face.
TEST_F(Translated, EveryEnglishCaptionFitsItsControlAsDrawn)
{
    expectEveryCaptionFits(Measured::AsDrawn);
}

// The German ones are ours to choose, short enough for the controls' own font.
TEST_F(Translated, EveryGermanCaptionFitsItsControlAtItsStatedFont)
{
    ASSERT_EQ(installTranslations(QLocale(QLocale::German)), "de");
    expectEveryCaptionFits(Measured::AtStatedFont);
}

} // namespace

} // namespace tagwright
