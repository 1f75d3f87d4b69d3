#include "platform/controls.h"

#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString WithoutAccessKey(QString caption)
{
    // "&&" stands for a literal ampersand.
    caption.replace(QLatin1String("&&"), QChar(0xE000));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0xE000), QLatin1Char('&'));
    return caption;
}

QWidget *CreateWidget(QWidget *parent, const ControlSpec &spec, const QString &caption)
{
    switch (spec.kind) {
    case ControlKind::Label: {
        auto *label = new ClickLabel(caption, parent);
        // A caption with "&" names an access key only on a button; labels show it plainly.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::PictureBox:
    case ControlKind::Image:
        return new ClickLabel(parent);
    case ControlKind::TextBox:
        return new QLineEdit(caption, parent);
    case ControlKind::MultiLineTextBox: {
        auto *box = new QPlainTextEdit(caption, parent);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        return box;
    }
    case ControlKind::CommandButton:
        return new QPushButton(caption, parent);
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case ControlKind::DropDownList:
        return new QComboBox(parent);
    case ControlKind::OptionButton:
        return new QRadioButton(caption, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    }
    return new QWidget(parent);
}

} // namespace

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

QFont MakeFont(const FontSpec &spec)
{
    QFont font(ToQString(spec.family));
    font.setPointSizeF(spec.pointSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

QWidget *BuildControl(QWidget *parent, const ControlSpec &spec)
{
    const QString caption = ToQString(spec.caption);
    QWidget *widget = CreateWidget(parent, spec, caption);
    widget->setObjectName(ToQString(spec.name));
    widget->setGeometry(ToPixels(spec.geometry));
    widget->setFont(MakeFont(spec.font));
    const bool captioned =
        spec.kind == ControlKind::Label || spec.kind == ControlKind::CommandButton ||
        spec.kind == ControlKind::OptionButton || spec.kind == ControlKind::CheckBox;
    if (captioned && !caption.isEmpty())
        widget->setAccessibleName(WithoutAccessKey(caption));
    return widget;
}

void BuildControls(QWidget *parent, std::span<const ControlSpec> specs)
{
    for (const ControlSpec &spec : specs)
        BuildControl(parent, spec);
}
