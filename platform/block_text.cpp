#include "platform/block_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Absent means CR LF, the break the program itself writes, so ordinary documents carry no
// property at all.
constexpr int kBreakProperty = QTextFormat::UserProperty + 1;

std::size_t Utf8LengthOf(char16_t c, bool &pairStart)
{
    pairStart = false;
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (QChar::isHighSurrogate(c)) {
        pairStart = true;
        return 4;
    }
    return 3;
}

// Index in text of the character that starts at byte `offset` of its UTF-8 form.
int IndexOfUtf8Offset(QStringView text, std::size_t offset)
{
    std::size_t bytes = 0;
    qsizetype i = 0;
    while (i < text.size() && bytes < offset) {
        bool pair = false;
        bytes += Utf8LengthOf(text[i].unicode(), pair);
        i += pair && i + 1 < text.size() ? 2 : 1;
    }
    return static_cast<int>(i);
}

bool AppendEncoded(std::string &out, QStringView text, TextEncoding encoding)
{
    if (text.isEmpty())
        return true;
    if (encoding == TextEncoding::Utf8) {
        const QByteArray bytes = text.toUtf8();
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(text.size()));
    char *p = out.data() + start;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        *p++ = static_cast<char>(c.unicode());
    }
    return true;
}

} // namespace

BreakKind BreakBefore(const QTextBlock &block)
{
    const QVariant kind = block.blockFormat().property(kBreakProperty);
    return kind.isValid() ? static_cast<BreakKind>(kind.toInt()) : BreakKind::CrLf;
}

QTextBlockFormat WithBreakBefore(QTextBlockFormat format, BreakKind kind)
{
    if (kind == BreakKind::CrLf)
        format.clearProperty(kBreakProperty);
    else
        format.setProperty(kBreakProperty, static_cast<int>(kind));
    return format;
}

QString FromUtf8Exact(std::string_view utf8)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    QString text;
    // Every mark, not only the first: the decoder drops one wherever the rest begins.
    while (utf8.starts_with(kByteOrderMark)) {
        text.append(QChar(0xFEFF));
        utf8.remove_prefix(kByteOrderMark.size());
    }
    text.append(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return text;
}

std::size_t Utf8Length(QStringView text)
{
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool pair = false;
        bytes += Utf8LengthOf(text[i].unicode(), pair);
        if (pair && i + 1 < text.size())
            ++i;
    }
    return bytes;
}

void InsertExact(QTextCursor &cursor, std::string_view utf8)
{
    cursor.beginEditBlock();
    // A removal that starts at a line start and ends in a later line leaves the document
    // with the later line's block format, and so with that line's break in front: put back
    // the break the first line had.
    const BreakKind breakBefore =
        BreakBefore(cursor.document()->findBlock(cursor.selectionStart()));
    cursor.removeSelectedText();
    if (BreakBefore(cursor.block()) != breakBefore)
        cursor.setBlockFormat(WithBreakBefore(cursor.blockFormat(), breakBefore));
    // New blocks copy the format of the block they are split from; only the break property
    // is ours to set.
    const QTextBlockFormat base = cursor.blockFormat();
    ForEachLine(
        utf8, TextEncoding::Utf8,
        [&](std::string_view line) {
            if (!line.empty())
                cursor.insertText(FromUtf8Exact(line));
        },
        [&](BreakKind kind) { cursor.insertBlock(WithBreakBefore(base, kind)); });
    cursor.endEditBlock();
}

std::optional<std::string> ExactText(const QTextDocument &document, int from, int to,
                                     TextEncoding encoding)
{
    std::string out;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        if (start > from)
            out.append(BreakBytes(BreakBefore(block)));
        const QString text = block.text();
        const qsizetype begin = std::max(from - start, 0);
        const qsizetype end = std::min<qsizetype>(to - start, text.size());
        if (end > begin && !AppendEncoded(out, QStringView(text).mid(begin, end - begin), encoding))
            return std::nullopt;
    }
    return out;
}

std::optional<std::string> ExactText(const QTextDocument &document, TextEncoding encoding)
{
    // The last position is the document's own closing separator, never part of the text.
    return ExactText(document, 0, document.characterCount() - 1, encoding);
}

int PositionOfUtf8Offset(const QTextDocument &document, std::size_t offset)
{
    QTextBlock block = document.begin();
    while (block.isValid()) {
        const QString text = block.text();
        const std::size_t length = Utf8Length(text);
        if (offset <= length)
            return block.position() + IndexOfUtf8Offset(text, offset);
        offset -= length;
        const QTextBlock next = block.next();
        const std::size_t breakLength = next.isValid() ? BreakBytes(BreakBefore(next)).size() : 0;
        if (!next.isValid() || offset < breakLength)
            return block.position() + static_cast<int>(text.size());
        offset -= breakLength;
        block = next;
    }
    return 0;
}

std::size_t Utf8OffsetOfPosition(const QTextDocument &document, int position)
{
    position = std::clamp(position, 0, document.characterCount() - 1);
    const QTextBlock target = document.findBlock(position);
    std::size_t offset = 0;
    for (QTextBlock block = document.begin(); block.isValid() && block != target;
         block = block.next()) {
        offset += Utf8Length(block.text());
        offset += BreakBytes(BreakBefore(block.next())).size();
    }
    return offset + Utf8Length(QStringView(target.text()).left(position - target.position()));
}
