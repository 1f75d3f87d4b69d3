#pragma once

#include "core/font.h"
#include "core/geometry.h"

#include <QLabel>

#include <span>
#include <string_view>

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
    ControlKind kind;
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
QWidget *BuildControl(QWidget *parent, const ControlDesign &design);
// Builds the controls in their order. A label listed just before a field (text box, combo box
// or list) is that field's label: its caption, without a closing colon, names the field.
void BuildControls(QWidget *parent, std::span<const ControlDesign> designs);

// Gives a one-line label its caption in a face narrowed just enough to fit its box, when
// the caption would not fit otherwise. The design measured its boxes in a narrower face than
// the one that stands in for it here.
void SetFittedCaption(QLabel &label, const QString &caption);

} // namespace tagwright
