#include "platform/block_text.h"

#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tagwright {

namespace {

// Absent means CR LF, the break the program itself writes, so ordinary documents carry no
// property at all.
constexpr int kBreakProperty = QTextFormat::UserProperty + 1;
// The property's value for a block that continues a line; the BreakKind values stay below.
constexpr int kContinuation = 0xFF;
// How far back from the limit a long line's cut looks for a space or a tag's end.
constexpr std::size_t kCutSearch = 1024;

std::size_t utf8LengthOf(char16_t c, bool &pairStart)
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
int indexOfUtf8Offset(QStringView text, std::size_t offset)
{
    std::size_t bytes = 0;
    qsizetype i = 0;
    while (i < text.size() && bytes < offset) {
        bool pair = false;
        bytes += utf8LengthOf(text[i].unicode(), pair);
        i += pair && i + 1 < text.size() ? 2 : 1;
    }
    return static_cast<int>(i);
}

bool appendEncoded(std::string &out, QStringView text, TextEncoding encoding)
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

// BytesBefore for a run of blocks, read once per block format: a document holds a handful
// of distinct formats, and reading a property of every block would dominate a save.
class BytesBeforeBlocks {
public:
    std::string_view of(const QTextBlock &block)
    {
        const auto index = static_cast<std::size_t>(block.blockFormatIndex());
        if (index >= m_known.size())
            m_known.resize(index + 1);
        if (!m_known[index])
            m_known[index] = bytesBefore(block);
        return *m_known[index];
    }

private:
    std::vector<std::optional<std::string_view>> m_known;
};

// The characters of [from, to), block by block.
std::optional<std::string> blockByBlock(const QTextDocument &document, int from, int to,
                                        TextEncoding encoding)
{
    std::string out;
    BytesBeforeBlocks bytesBefore;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        if (start > from)
            out.append(bytesBefore.of(block));
        const QString text = block.text();
        const qsizetype begin = std::max(from - start, 0);
        const qsizetype end = std::min<qsizetype>(to - start, text.size());
        if (end > begin && !appendEncoded(out, QStringView(text).mid(begin, end - begin), encoding))
            return std::nullopt;
    }
    return out;
}

// The whole document in one pass over its raw text, where every block separator stands
// as U+2029. False when that does not hold or a character does not fit Latin-1: the caller
// then goes block by block, which tells the two apart.
bool wholeDocument(const QTextDocument &document, TextEncoding encoding, std::string &out)
{
    const QString raw = document.toRawText();
    BytesBeforeBlocks bytesBefore;
    QTextBlock block = document.begin();
    out.clear();
    if (encoding == TextEncoding::Utf8) {
        // Qt's encoder is far faster than any per-block loop; U+2029 comes out as E2 80 A9,
        // which no other character's bytes contain.
        const QByteArray utf8 = raw.toUtf8();
        out.reserve(static_cast<std::size_t>(utf8.size()));
        const char *p = utf8.constData();
        const char *const end = p + utf8.size();
        while (p < end) {
            const char *mark = static_cast<const char *>(std::memchr(p, '\xE2', end - p));
            if (!mark) {
                out.append(p, end);
                break;
            }
            const bool separator = end - mark >= 3 && mark[1] == '\x80' && mark[2] == '\xA9';
            out.append(p, separator ? mark : mark + 1);
            p = separator ? mark + 3 : mark + 1;
            if (separator) {
                block = block.next();
                if (!block.isValid())
                    return false;
                out.append(bytesBefore.of(block));
            }
        }
    } else {
        out.reserve(static_cast<std::size_t>(raw.size()));
        for (const QChar c : raw) {
            const char16_t unit = c.unicode();
            if (unit <= 0xFF) {
                out.push_back(static_cast<char>(unit));
            } else if (unit == QChar::ParagraphSeparator) {
                block = block.next();
                if (!block.isValid())
                    return false;
                out.append(bytesBefore.of(block));
            } else {
                return false;
            }
        }
    }
    return !block.next().isValid();
}

int end(const QTextBlock &block)
{
    return block.position() + block.length() - 1;
}

// True when block continues the line of the block before it.
bool continues(const QTextBlock &block)
{
    return block.isValid() && block.previous().isValid() && !breakBefore(block);
}

// The next piece of block's line that holds text; invalid at the end of the line.
QTextBlock nextPieceWithText(QTextBlock block)
{
    for (block = block.next(); continues(block); block = block.next()) {
        if (block.length() > 1)
            return block;
    }
    return {};
}

// The piece before block in its line that holds text; invalid at the start of the line.
QTextBlock previousPieceWithText(QTextBlock block)
{
    while (continues(block)) {
        block = block.previous();
        if (block.length() > 1)
            return block;
    }
    return {};
}

qsizetype lastCharacterLength(QStringView text)
{
    const qsizetype size = text.size();
    return size >= 2 && text[size - 1].isLowSurrogate() && text[size - 2].isHighSurrogate() ? 2 : 1;
}

qsizetype firstCharacterLength(QStringView text)
{
    return text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

// A move runs over the text of one piece at a time, handed to a layout of its own. When it
// runs to the end of a piece it goes on over the next one, in a text that starts with the
// last character before the cut: what a move does next depends only on that character's
// kind (space, punctuation, part of a word or of a cluster), so that character carries the
// move over the cut.
int forwardOverCuts(QTextBlock block, int position, QTextLayout::CursorMode mode)
{
    QString text = block.text().mid(position - block.position());
    int start = position; // where text[carried] stands
    qsizetype carried = 0;
    int cut = position; // the near side of the cut after the carried characters
    for (;;) {
        const QTextLayout layout(text);
        const int landing = layout.nextCursorPosition(0, mode);
        const QTextBlock next = landing == text.size() ? nextPieceWithText(block) : QTextBlock();
        if (!next.isValid()) {
            return carried > 0 && landing <= carried ? cut - static_cast<int>(carried - landing)
                                                     : start + landing - static_cast<int>(carried);
        }
        carried = lastCharacterLength(text);
        cut = end(block);
        text = text.right(carried) + next.text();
        start = next.position();
        block = next;
    }
}

int backwardOverCuts(QTextBlock block, int position, QTextLayout::CursorMode mode)
{
    QString text = block.text().left(position - block.position());
    qsizetype carried = 0;
    int cut = position; // the far side of the cut before the carried characters
    for (;;) {
        const QTextLayout layout(text);
        const int landing = layout.previousCursorPosition(static_cast<int>(text.size()), mode);
        const QTextBlock previous = landing == 0 ? previousPieceWithText(block) : QTextBlock();
        if (!previous.isValid()) {
            const auto own = static_cast<int>(text.size() - carried);
            return carried > 0 && landing >= own ? cut + landing - own : block.position() + landing;
        }
        carried = firstCharacterLength(text);
        cut = block.position();
        text = previous.text() + text.left(carried);
        block = previous;
    }
}

} // namespace

std::optional<BreakKind> breakBefore(const QTextBlock &block)
{
    const QVariant kind = block.blockFormat().property(kBreakProperty);
    if (!kind.isValid())
        return BreakKind::CrLf;
    if (kind.toInt() == kContinuation)
        return std::nullopt;
    return static_cast<BreakKind>(kind.toInt());
}

std::string_view bytesBefore(const QTextBlock &block)
{
    const std::optional<BreakKind> kind = breakBefore(block);
    return kind ? breakBytes(*kind) : std::string_view();
}

QTextBlockFormat withBreakBefore(QTextBlockFormat format, BreakKind kind)
{
    if (kind == BreakKind::CrLf)
        format.clearProperty(kBreakProperty);
    else
        format.setProperty(kBreakProperty, static_cast<int>(kind));
    return format;
}

QTextBlockFormat asContinuation(QTextBlockFormat format)
{
    format.setProperty(kBreakProperty, kContinuation);
    return format;
}

std::size_t longLineCut(std::string_view line, TextEncoding encoding, std::size_t limit)
{
    limit = std::min(line.size(), limit);
    for (std::size_t cut = limit; cut + kCutSearch > limit && cut > 1; --cut) {
        const char before = line[cut - 1];
        if (before == ' ' || before == '>')
            return cut;
    }
    std::size_t cut = limit;
    // UTF-8 continuation bytes are 10xxxxxx; a character starts at any other byte.
    while (encoding == TextEncoding::Utf8 && cut > 1 &&
           (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

QString fromUtf8Exact(std::string_view utf8)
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

std::size_t utf8Length(QStringView text)
{
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool pair = false;
        bytes += utf8LengthOf(text[i].unicode(), pair);
        if (pair && i + 1 < text.size())
            ++i;
    }
    return bytes;
}

void insertExact(QTextCursor &cursor, std::string_view utf8)
{
    cursor.beginEditBlock();
    // A removal that starts at a line start and ends in a later line leaves the document
    // with the later line's block format, and so with that line's break in front: put back
    // the break the first line had.
    const std::optional<BreakKind> firstBreak =
        breakBefore(cursor.document()->findBlock(cursor.selectionStart()));
    cursor.removeSelectedText();
    if (breakBefore(cursor.block()) != firstBreak) {
        const QTextBlockFormat format = cursor.blockFormat();
        cursor.setBlockFormat(firstBreak ? withBreakBefore(format, *firstBreak)
                                         : asContinuation(format));
    }
    // The start of a piece of a long line and the end of the piece before are one place in
    // the text; insert at the end of the piece before. Split at the start of a piece, the
    // empty block left in front would keep the cut and the new block the break, and
    // Backspace there would then take away the cut instead of the break.
    cursor.setPosition(pastCuts(*cursor.document(), cursor.position(), false));
    const int start = cursor.position();
    // New blocks copy the format of the block they are split from; only the break property
    // is ours to set.
    const QTextBlockFormat base = cursor.blockFormat();
    forEachLine(
        utf8, TextEncoding::Utf8,
        [&](std::string_view line) {
            forEachPiece(
                line, TextEncoding::Utf8,
                [&](std::string_view piece) {
                    if (!piece.empty())
                        cursor.insertText(fromUtf8Exact(piece));
                },
                [&] { cursor.insertBlock(asContinuation(base)); });
        },
        [&](BreakKind kind) { cursor.insertBlock(withBreakBefore(base, kind)); });
    // Only the blocks at the two ends hold text from before; the last first, so that cutting
    // it leaves the first where it was.
    QTextCursor cutter(cursor.document());
    const QTextBlock last = cursor.block();
    if (isOverLong(last))
        cutOverLongBlock(cutter, last);
    const QTextBlock first = cursor.document()->findBlock(start);
    if (first != last && isOverLong(first))
        cutOverLongBlock(cutter, first);
    cursor.endEditBlock();
}

int pastCuts(const QTextDocument &document, int position, bool forward)
{
    QTextBlock block = document.findBlock(position);
    if (forward) {
        while (position == end(block) && continues(block.next())) {
            block = block.next();
            position = block.position();
        }
    } else {
        while (position == block.position() && continues(block)) {
            block = block.previous();
            position = end(block);
        }
    }
    return position;
}

bool atCut(const QTextDocument &document, int position)
{
    return pastCuts(document, position, true) != position ||
           pastCuts(document, position, false) != position;
}

int moveOverCuts(const QTextDocument &document, int position, bool forward,
                 QTextLayout::CursorMode mode)
{
    position = pastCuts(document, position, forward);
    const QTextBlock block = document.findBlock(position);
    if (forward && position == end(block))
        return block.next().isValid() ? position + 1 : position;
    if (!forward && position == block.position())
        return std::max(position - 1, 0);
    return forward ? forwardOverCuts(block, position, mode)
                   : backwardOverCuts(block, position, mode);
}

bool isOverLong(const QTextBlock &block, std::size_t added)
{
    // Three bytes a unit at most, so most blocks need no count.
    const auto units = static_cast<std::size_t>(block.length() - 1);
    return 3 * units + added > kLongBlockLimit &&
           utf8Length(block.text()) + added > kLongBlockLimit;
}

void cutOverLongBlock(QTextCursor &cursor, const QTextBlock &block)
{
    const QString text = block.text();
    const QByteArray utf8 = text.toUtf8();
    std::string_view rest(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    // As many pieces as a load would make, of about equal size, so that none is left short.
    const std::size_t pieces = (rest.size() + kLongLinePiece - 1) / kLongLinePiece;
    const std::size_t size = (rest.size() + pieces - 1) / pieces;
    std::vector<int> cuts;
    std::size_t offset = 0;
    while (rest.size() > kLongLinePiece) {
        const std::size_t cut = longLineCut(rest, TextEncoding::Utf8, size);
        offset += cut;
        rest.remove_prefix(cut);
        cuts.push_back(indexOfUtf8Offset(text, offset));
    }
    const QTextBlockFormat continuation = asContinuation(block.blockFormat());
    const int start = block.position();
    // From the last, so that the places of the others stay as they were.
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        cursor.setPosition(start + *cut);
        cursor.insertBlock(continuation);
    }
}

std::optional<std::string> exactText(const QTextDocument &document, int from, int to,
                                     TextEncoding encoding)
{
    return blockByBlock(document, from, to, encoding);
}

std::optional<std::string> exactText(const QTextDocument &document, TextEncoding encoding)
{
    std::string out;
    if (wholeDocument(document, encoding, out))
        return out;
    // The last position is the document's own closing separator, never part of the text.
    return blockByBlock(document, 0, document.characterCount() - 1, encoding);
}

bool forEachExactPiece(const QTextDocument &document,
                       const std::function<bool(std::string_view)> &put, std::size_t pieceSize)
{
    // The raw text a stretch at a time, where every block separator stands as U+2029: one
    // string a stretch is far cheaper than one a block, and no copy of the whole is made.
    const qsizetype stretch = static_cast<qsizetype>(pieceSize / 2);
    QStringEncoder encoder(QStringEncoder::Utf8);
    std::string piece;
    std::size_t used = 0;
    const auto room = [&](std::size_t bytes) {
        if (used + bytes > piece.size())
            piece.resize(used + bytes);
    };
    BytesBeforeBlocks bytesBefore;
    QTextBlock block = document.begin();
    // The cursor only reads; QTextCursor takes no const document.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    const int end = document.characterCount() - 1; // the closing separator is not text
    for (int from = 0; from < end;) {
        int to = std::min<int>(from + stretch, end);
        // A surrogate pair stays in one stretch.
        if (to < end && QChar::isHighSurrogate(document.characterAt(to - 1).unicode()))
            ++to;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        const QString raw = cursor.selectedText();
        QStringView rest(raw);
        for (;;) {
            const qsizetype mark = rest.indexOf(QChar(QChar::ParagraphSeparator));
            const QStringView text = mark < 0 ? rest : rest.left(mark);
            room(3 * static_cast<std::size_t>(text.size()));
            char *const start = piece.data() + used;
            used += static_cast<std::size_t>(encoder.appendToBuffer(start, text) - start);
            if (mark < 0)
                break;
            block = block.next();
            if (!block.isValid())
                return false; // a separator that ends no block: never in a plain text document
            // A block that continues a line has no bytes in front of it, and no pointer to them.
            const std::string_view before = bytesBefore.of(block);
            room(before.size());
            std::copy(before.begin(), before.end(), piece.data() + used);
            used += before.size();
            rest = rest.mid(mark + 1);
        }
        if (!put(std::string_view(piece.data(), used)))
            return false;
        used = 0;
        from = to;
    }
    return true;
}

int positionOfUtf8Offset(const QTextDocument &document, std::size_t offset)
{
    QTextBlock block = document.begin();
    while (block.isValid()) {
        const QString text = block.text();
        const std::size_t length = utf8Length(text);
        if (offset <= length)
            return block.position() + indexOfUtf8Offset(text, offset);
        offset -= length;
        const QTextBlock next = block.next();
        if (!next.isValid())
            return block.position() + static_cast<int>(text.size());
        const std::size_t breakLength = bytesBefore(next).size();
        if (offset < breakLength)
            return block.position() + static_cast<int>(text.size());
        offset -= breakLength;
        block = next;
    }
    return 0;
}

std::size_t utf8OffsetOfPosition(const QTextDocument &document, int position)
{
    position = std::clamp(position, 0, document.characterCount() - 1);
    const QTextBlock target = document.findBlock(position);
    std::size_t offset = 0;
    for (QTextBlock block = document.begin(); block.isValid() && block != target;
         block = block.next()) {
        offset += utf8Length(block.text());
        offset += bytesBefore(block.next()).size();
    }
    return offset + utf8Length(QStringView(target.text()).left(position - target.position()));
}

} // namespace tagwright
