// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/font.h"
#include "core/geometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

class QWidget;

namespace tagwright {

enum class ControlKind {
    Label,
    TextBox,          // one line
    MultiLineTextBox, // several lines, no scroll bars
    CommandButton,
    PictureBox,   // a clickable picture
    Image,        // a picture that only shows
    ComboBox,     // an editable text with a list below
    DropDownList, // a choice from the list only
    OptionButton,
    CheckBox,
};

inline constexpr FontDesign kDefaultFont{"MS Sans Serif", 8.25};
inline constexpr FontDesign kDefaultBoldFont{"MS Sans Serif", 8.25, true};
inline constexpr FontDesign kLargeFont{"MS Sans Serif", 9.75};
inline constexpr FontDesign kLargeBoldFont{"MS Sans Serif", 9.75, true};

// One control of a window as the design gives it.
struct ControlDesign {
    std::string_view name; // becomes the objectName
    ControlKind kind = ControlKind::Label;
    std::string_view caption; // a button's or label's caption, a text box's initial text
    TwipsRect geometry;
    FontDesign font = kDefaultFont;
};

// A label or picture that reports clicks, since the design lets labels and pictures act.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// A picture that acts as a button: assistive technology sees a button it can press, which
// clicks it.
class PictureButton : public ClickLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
};

// Creates the control as a child of parent, named, placed, sized, captioned and with its
// font. On a button a caption's "&" marks its access key; the caption without it is the
// accessible name of every captioned control. A label's caption is fitted into its box.
QWidget *buildControl(QWidget *parent, const ControlDesign &design);
// Builds the controls in their order and gives them back in it. A label listed just before a
// field (text box, combo box or list) is that field's label: its caption, without a closing
// colon, names the field.
std::vector<QWidget *> buildControls(QWidget *parent, std::span<const ControlDesign> designs);

// The class of the widget that buildControl makes for a kind of control.
template<ControlKind Kind>
constexpr auto *nullWidgetOf()
{
    using enum ControlKind;
    if constexpr (Kind == TextBox)
        return static_cast<QLineEdit *>(nullptr);
    else if constexpr (Kind == MultiLineTextBox)
        return static_cast<QPlainTextEdit *>(nullptr);
    else if constexpr (Kind == CommandButton)
        return static_cast<QPushButton *>(nullptr);
    else if constexpr (Kind == PictureBox)
        return static_cast<PictureButton *>(nullptr);
    else if constexpr (Kind == ComboBox || Kind == DropDownList)
        return static_cast<QComboBox *>(nullptr);
    else if constexpr (Kind == OptionButton)
        return static_cast<QRadioButton *>(nullptr);
    else if constexpr (Kind == CheckBox)
        return static_cast<QCheckBox *>(nullptr);
    else
        return static_cast<ClickLabel *>(nullptr); // Label and Image
}
template<ControlKind Kind>
using WidgetOf = std::remove_pointer_t<decltype(nullWidgetOf<Kind>())>;

// True when every row of a window's table is filled in, so that an index without a row
// cannot slip through.
template<std::size_t Count>
constexpr bool everyRowNamed(const std::array<ControlDesign, Count> &designs)
{
    for (const ControlDesign &design : designs) {
        if (design.name.empty())
            return false;
    }
    return true;
}

// The controls of one window, built from its table of designs in the table's order. A
// control is reached by its row's index, as the class its row's kind makes, so that a
// control used as the wrong kind does not compile.
template<const auto &Designs>
class BuiltControls {
public:
    explicit BuiltControls(QWidget *parent)
        : m_widgets(buildControls(parent, Designs))
    {}

    template<std::size_t Row>
    WidgetOf<Designs[Row].kind> &at() const
    {
        return *static_cast<WidgetOf<Designs[Row].kind> *>(m_widgets[Row]);
    }
    // The same for a row known only at run time, which must be of that kind: tables that
    // name rows check so with a static_assert over Designs.
    template<ControlKind Kind>
    WidgetOf<Kind> &as(std::size_t row) const
    {
        return *static_cast<WidgetOf<Kind> *>(m_widgets.at(row));
    }

private:
    std::vector<QWidget *> m_widgets;
};

// The design sized its labels for its own face, which is a little narrower than the free
// face drawn in its place (installFontSubstitutes()), so a few of its captions come out up to
// a sixteenth wider than their boxes ("Graphic File:", "Find File"). Narrowed by that much, a
// caption still looks like its neighbours; a caption that needs more is too long for its box
// and would look squeezed, and a translation has to fit at the font as it stands.
inline constexpr int kNarrowestStretch = 90; // percent

// Gives a one-line label its caption, in a face narrowed as far as kNarrowestStretch to fit
// its box when the caption would not fit otherwise.
void setFittedCaption(QLabel &label, const QString &caption);

} // namespace tagwright
