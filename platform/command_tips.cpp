#include "platform/command_tips.h"

#include "core/fixed_commands.h"
#include "core/prompted_commands.h"
#include "platform/block_text.h"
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

QString described(std::string_view title, const QString &what)
{
    return translated(QT_TRANSLATE_NOOP("Tagwright", "%1: %2")).arg(translated(title), what);
}

QString markupOf(Command command)
{
    switch (rowOf(command).kind) {
    case CommandKind::FixedMarkup: {
        const FixedCommandRow &row = fixedCommandRowFor(command);
        return described(row.title, around(row.prefix, row.suffix));
    }
    case CommandKind::PromptedMarkup: {
        // V stands for the answer to the input box.
        const PromptedMarkup markup = promptedMarkupFor(command, "V");
        return described(markup.title,
                         translated(QT_TRANSLATE_NOOP("Tagwright", "%1, asking for V"))
                             .arg(around(markup.prefix, markup.suffix)));
    }
    default:
        break;
    }
    switch (command) {
    case Command::LinkDialog:
        return translated(QT_TRANSLATE_NOOP(
            "Tagwright", "Link: <A HREF=\"…\">…</A>, asking for the address in a dialog"));
    case Command::ImageDialog:
        return translated(QT_TRANSLATE_NOOP("Tagwright",
                                            "Image: <IMG SRC=\"…\"> in place of the selection, "
                                            "asking for the picture in a dialog"));
    case Command::RuleDialog:
        return translated(QT_TRANSLATE_NOOP(
            "Tagwright",
            "Horizontal rule: <HR>, asking for its width, size and alignment in a dialog"));
    default:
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
