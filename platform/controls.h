#pragma once

#include "core/geometry.h"

#include <QLabel>

#include <span>
#include <string_view>

class QWidget;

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

struct FontSpec {
    std::string_view family = "MS Sans Serif";
    double pointSize = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

inline constexpr FontSpec kDefaultFont{};
inline constexpr FontSpec kDefaultBoldFont{"MS Sans Serif", 8.25, true};
inline constexpr FontSpec kLargeFont{"MS Sans Serif", 9.75};
inline constexpr FontSpec kLargeBoldFont{"MS Sans Serif", 9.75, true};

// One control of a window as the design gives it.
struct ControlSpec {
    std::string_view name; // becomes the objectName
    ControlKind kind;
    std::string_view caption; // a button's or label's caption, a text box's initial text
    TwipsRect geometry;
    FontSpec font = kDefaultFont;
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

QFont MakeFont(const FontSpec &spec);

// Creates the control as a child of parent, named, placed, sized, captioned and with its
// font. On a button a caption's "&" marks its access key; the caption without it is the
// accessible name of every captioned control.
QWidget *BuildControl(QWidget *parent, const ControlSpec &spec);
void BuildControls(QWidget *parent, std::span<const ControlSpec> specs);
