// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_tips.h"

#include "core/elements.h"
#include "core/fixed_commands.h"
#include "core/prompted_commands.h"
#include "platform/qt_text.h"
#include "platform/translation.h"

#include <QTextDocument>
#include <QWidget>

namespace tagwright {

namespace {

constexpr const char *kEllipsis = "…";

// The markup as it reads: CR LF becomes one line break of the tip.
QString readable(std::string_view markup)
{
    return fromUtf8Exact(markup).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Prefix-only commands show their prefix alone; nothing follows the selection.
QString around(std::string_view prefix, std::string_view suffix)
{
    if (suffix.empty())
        return readable(prefix);
    return readable(prefix) + QString::fromUtf8(kEllipsis) + readable(suffix);
}

// A command that asks before it inserts: the format names it and says what it asks.
QString asking(const char *format, std::string_view prefix, std::string_view suffix)
{
    return translated(format).arg(around(prefix, suffix));
}

// The markup a prompted command writes with a word standing for the answer.
QString askingFor(Command command, const char *format, const char *answer)
{
    const PromptedMarkup markup = promptedMarkupFor(command, translated(answer).toStdString());
    return asking(format, markup.prefix, markup.suffix);
}

QString markupOf(Command command)
{
    if (rowOf(command).kind == CommandKind::FixedMarkup) {
        const FixedCommandRow &row = fixedCommandRowFor(command);
        return translated(QT_TRANSLATE_NOOP("Tagwright", "%1: %2"))
            .arg(translated(row.title), around(row.prefix, row.suffix));
    }
    switch (command) {
    case Command::FontSize:
        return askingFor(command,
                         QT_TRANSLATE_NOOP("Tagwright", "Font Size: %1, asking for the size"),
                         QT_TRANSLATE_NOOP("Tagwright", "size"));
    case Command::Anchor:
        return askingFor(command, QT_TRANSLATE_NOOP("Tagwright", "Anchor: %1, asking for the name"),
                         QT_TRANSLATE_NOOP("Tagwright", "name"));
    case Command::LinkDialog:
        return asking(
            QT_TRANSLATE_NOOP("Tagwright", "Link: %1, asking for the address in a dialog"),
            linkStartTag({translated(QT_TRANSLATE_NOOP("Tagwright", "address")).toStdString()}),
            kLinkEndTag);
    case Command::ImageDialog: {
        ImageFields fields;
        fields.source = translated(QT_TRANSLATE_NOOP("Tagwright", "picture")).toStdString();
        return asking(QT_TRANSLATE_NOOP("Tagwright", "Image: %1 in place of the selection, "
                                                     "asking for the picture in a dialog"),
                      imageElement(fields), "");
    }
    case Command::RuleDialog:
        return asking(QT_TRANSLATE_NOOP("Tagwright", "Horizontal rule: %1, asking for its "
                                                     "width, size and alignment in a dialog"),
                      ruleTag({}), "");
    default:
        // Not a markup command; no button of one shows a tip.
        return fromUtf8Exact(rowOf(command).name);
    }
}

} // namespace

QString commandTip(Command command)
{
    return withKey(markupOf(command), QKeySequence(fromUtf8Exact(keyOf(command))));
}

QString withKey(const QString &name, const QKeySequence &key)
{
    if (key.isEmpty())
        return name;
    return translated(QT_TRANSLATE_NOOP("Tagwright", "%1 (%2)"))
        .arg(name, key.toString(QKeySequence::NativeText));
}

void setTip(QWidget &widget, const QString &tip)
{
    // A tip that starts with a tag would be taken for rich text and its tags hidden; kept on
    // its lines, so that no markup breaks in two.
    widget.setToolTip(Qt::convertFromPlainText(tip, Qt::WhiteSpacePre));
    widget.setAccessibleDescription(tip);
}

} // namespace tagwright
