// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include "platform/display_values.h"
#include "platform/qt_text.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace tagwright {

namespace {

// Turns rows of a window's design table into Qt widgets. buildControls hands each row to
// buildControl, which creates the widget for its kind, then names it, places it and sets its font
// before a label's caption is fitted, since the fitting measures with that font and box. While
// building, a label is remembered for one step so that a field right after it can take its name.
// ClickLabel turns a left press and release into clicked, and PictureButton adds an accessible
// interface that emits the same signal.
QString withoutAccessKey(QString caption)
{
    // "&&" stands for a literal ampersand.
    caption.replace(QLatin1String("&&"), QChar(0xE000));
    // With literal ampersands parked, the ones left are access key marks: "Save && E&xit" ends as
    // "Save & Exit".
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0xE000), QLatin1Char('&'));
    return caption;
}

// A one-line field keeps only its first 32767 characters unless told otherwise, which would
// cut a long pasted address or value short without a word.
void setNoLengthLimit(QLineEdit &line)
{
    line.setMaxLength(std::numeric_limits<int>::max());
}

QWidget *createWidget(QWidget *parent, const ControlDesign &design, const QString &caption)
{
    switch (design.kind) {
    case ControlKind::Label: {
        auto *label = new ClickLabel(caption, parent);
        // A caption with "&" names an access key only on a button; labels show it plainly.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::PictureBox:
        // Pictures and both kinds of combo box take no caption; a caption in their row is ignored.
        return new PictureButton(parent);
    case ControlKind::Image:
        return new ClickLabel(parent);
    case ControlKind::TextBox: {
        auto *line = new QLineEdit(parent);
        setNoLengthLimit(*line);
        line->setText(caption);
        return line;
    }
    case ControlKind::MultiLineTextBox: {
        auto *box = new QPlainTextEdit(caption, parent);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab leaves the box for the next control instead of typing a tab character.
        box->setTabChangesFocus(true);
        return box;
    }
    case ControlKind::CommandButton:
        return new QPushButton(caption, parent);
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        // Pressing Return in the box must not add the typed text to its list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The line edit exists only once the combo box is editable, so setEditable comes first.
        setNoLengthLimit(*combo->lineEdit());
        return combo;
    }
    case ControlKind::DropDownList:
        return new QComboBox(parent);
    case ControlKind::OptionButton:
        return new QRadioButton(caption, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    }
    // Reached only by a value outside the enumerators, so that callers still get a widget.
    return new QWidget(parent);
}

bool isField(ControlKind kind)
{
    return kind == ControlKind::TextBox || kind == ControlKind::MultiLineTextBox ||
           kind == ControlKind::ComboBox || kind == ControlKind::DropDownList;
}

// To a screen reader a plain picture is only a graphic; this one is a button it can press.
class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton *picture)
        : QAccessibleWidget(picture, QAccessible::Button)
    {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Emits clicked directly, so a press from assistive technology needs no mouse events and
        // leaves m_pressed alone.
        if (name == pressAction())
            emit static_cast<PictureButton *>(widget())->clicked();
    }
};

// Serves PictureButton and the classes derived from it, which Qt asks about under their
// base classes' names when no factory knows their own.
QAccessibleInterface *createPictureButtonAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(PictureButton::staticMetaObject.className()))
        return new PictureButtonAccessible(static_cast<PictureButton *>(object));
    // A null result lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

PictureButton::PictureButton(QWidget *parent)
    : ClickLabel(parent)
{
    // A static local runs its initialiser once, so the factory is installed with the first picture
    // button and not again for later ones.
    static const bool factoryInstalled =
        (QAccessible::installFactory(createPictureButtonAccessible), true);
    Q_UNUSED(factoryInstalled);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, which cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the label before letting go cancels the click, as on a push button.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so that a slot running its own event loop finds the
    // label unpressed.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

QWidget *buildControl(QWidget *parent, const ControlDesign &design)
{
    const QString caption = translated(design.caption);
    QWidget *widget = createWidget(parent, design, caption);
    widget->setObjectName(fromUtf8Exact(design.name));
    widget->setGeometry(toPixels(design.geometry));
    widget->setFont(toQFont(design.font));
    // A text box is left out because its caption is its initial text, not its name.
    const bool captioned =
        design.kind == ControlKind::Label || design.kind == ControlKind::CommandButton ||
        design.kind == ControlKind::OptionButton || design.kind == ControlKind::CheckBox;
    if (captioned && !caption.isEmpty())
        widget->setAccessibleName(withoutAccessKey(caption));
    // Image and PictureBox widgets are QLabels too, so the cast alone would not keep captions off
    // them.
    if (auto *label = qobject_cast<QLabel *>(widget); label && design.kind == ControlKind::Label)
        setFittedCaption(*label, caption);
    return widget;
}

std::vector<QWidget *> buildControls(QWidget *parent, std::span<const ControlDesign> designs)
{
    std::vector<QWidget *> built;
    QLabel *label = nullptr; // the label just built, waiting for its field
    for (const ControlDesign &design : designs) {
        QWidget *widget = buildControl(parent, design);
        // One entry for each row, in order: BuiltControls uses a row's index to find its widget
        // here.
        built.push_back(widget);
        if (label && isField(design.kind)) {
            label->setBuddy(widget);
            // The name comes from the translated text, less one closing colon: "Width:" names its
            // field "Width".
            QString name = label->text();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            widget->setAccessibleName(name);
            // An editable combo box shows its text in a line edit of its own.
            if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
                combo->lineEdit()->setAccessibleName(name);
        }
        // Any other control drops the waiting label, so in label, button, text box the text box
        // gets no name from it.
        label = design.kind == ControlKind::Label ? static_cast<QLabel *>(widget) : nullptr;
    }
    return built;
}

void setFittedCaption(QLabel &label, const QString &caption)
{
    QFont font = label.font();
    font.setStretch(QFont::Unstretched);
    const QFontMetricsF metrics(font);
    const qreal needed = metrics.horizontalAdvance(caption);
    const bool oneLine = label.height() < 2 * metrics.lineSpacing();
    if (oneLine && needed > label.width()) {
        // Wrapped, the rest of the caption would fall below the box and be cut off.
        label.setWordWrap(false);
        font.setStretch(
            std::max(kNarrowestStretch, static_cast<int>(100 * label.width() / needed)));
    }
    label.setFont(font);
    label.setText(caption);
}

} // namespace tagwright
