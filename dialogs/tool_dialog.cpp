// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/tool_dialog.h"

#include "dialogs/file_choice.h"
#include "platform/qt_text.h"
#include "platform/topmost.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace tagwright {

namespace {

constexpr int kOpenPictureSize = 16; // pixels

bool isEnter(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Runs an action when the watched widget has the focus and the given key goes down.
class KeyAction final : public QObject {
public:
    KeyAction(QWidget &watched, std::function<bool(const QKeyEvent &)> matches,
              std::function<void()> action)
        : QObject(&watched)
        , m_matches(std::move(matches))
        , m_action(std::move(action))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_matches(*static_cast<QKeyEvent *>(event))) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QKeyEvent &)> m_matches;
    std::function<void()> m_action;
};

} // namespace

ToolDialog::ToolDialog(std::string_view title, TwipsSize clientSize, Escape escape, QWidget *parent)
    : QDialog(parent)
    , m_escape(escape)
{
    // A tool window stays out of the task bar; staying on top keeps it above the palettes,
    // which stay on top themselves.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(translated(title));
    setFixedSize(toPixels(clientSize));
    centerOnScreen(*this);
    keepAboveTopmost(*this);
}

void ToolDialog::onClick(QPushButton &button, std::function<void()> handler)
{
    connect(&button, &QPushButton::clicked, this, std::move(handler));
}

void ToolDialog::setTabRound(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : controls) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    if (controls.size() > 0)
        (*controls.begin())->setFocus();
}

void ToolDialog::makeFileButton(PictureButton &label, QWidget &field, WindowChooser &chooser,
                                std::string_view filters)
{
    label.setAlignment(Qt::AlignCenter);
    label.setPixmap(QApplication::style()
                        ->standardIcon(QStyle::SP_DialogOpenButton, nullptr, &label)
                        .pixmap(kOpenPictureSize, kOpenPictureSize));
    label.setFocusPolicy(Qt::StrongFocus);
    label.setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted palette(text); }"));
    label.setAccessibleName(tr("Find File"));
    // A window may have several; what each one fills tells them apart.
    label.setAccessibleDescription(field.accessibleName());
    const auto choose = [&field, &chooser, filters] {
        if (const std::optional<std::string> file = chooseFile(chooser, filters))
            setFieldText(field, *file);
    };
    connect(&label, &ClickLabel::clicked, this, choose);
    new KeyAction(
        label, [](const QKeyEvent &key) { return key.key() == Qt::Key_Space; }, choose);
}

void ToolDialog::setDefaultButton(QPushButton &ok)
{
    ok.setDefault(true);
    // A multi-line box would take Enter as a new line; here, as in the one-line boxes, it
    // presses the default button (Ctrl+Enter still breaks the line).
    for (QPlainTextEdit *box : findChildren<QPlainTextEdit *>()) {
        new KeyAction(
            *box,
            [](const QKeyEvent &key) { return isEnter(key) && key.modifiers() == Qt::NoModifier; },
            [&ok] { ok.click(); });
    }
}

void ToolDialog::setNoDefaultButton()
{
    // A dialog makes its first auto-default button the default one when none is.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

void ToolDialog::keyPressEvent(QKeyEvent *event)
{
    if (m_escape == Escape::DoesNothing && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::string fieldText(const QWidget &field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(&field))
        return line->text().toStdString();
    if (const auto *box = qobject_cast<const QPlainTextEdit *>(&field))
        return plainBoxText(*box);
    if (const auto *combo = qobject_cast<const QComboBox *>(&field))
        return combo->currentText().toStdString();
    Q_ASSERT_X(false, "FieldText", "not a field");
    return {};
}

void setFieldText(QWidget &field, std::string_view utf8)
{
    if (auto *line = qobject_cast<QLineEdit *>(&field)) {
        line->setText(fromUtf8Exact(utf8));
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(&field)) {
        setPlainBoxText(*box, utf8);
    } else {
        Q_ASSERT_X(false, "SetFieldText", "not a text box");
    }
}

} // namespace tagwright
