#include "platform/text_box_area.h"

#include "platform/block_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>
#include <vector>

namespace tagwright {

TextBoxArea::TextBoxArea(QPlainTextEdit &box)
    : m_box(box)
{}

std::string TextBoxArea::text() const
{
    return exactText(*m_box.document(), TextEncoding::Utf8).value_or(std::string());
}

void TextBoxArea::setText(std::string_view utf8)
{
    load(utf8, TextEncoding::Utf8);
}

std::optional<std::string> TextBoxArea::contents() const
{
    if (!isUtf16(m_encoding))
        return exactText(*m_box.document(), m_encoding);
    std::string bytes;
    writeContents([&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

bool TextBoxArea::writeContents(const std::function<bool(std::string_view)> &put) const
{
    if (m_encoding == TextEncoding::Latin1)
        return EditingArea::writeContents(put);
    if (m_encoding == TextEncoding::Utf8)
        return forEachExactPiece(*m_box.document(), put);
    // The pieces end on block boundaries, so each is whole characters.
    std::string utf16;
    return put(utf16Mark(m_encoding)) &&
           forEachExactPiece(*m_box.document(), [&](std::string_view utf8) {
               utf16.clear();
               appendUtf16(utf16, utf8, m_encoding);
               return put(utf16);
           });
}

void TextBoxArea::setContents(std::string_view bytes)
{
    const TextEncoding encoding = detectEncoding(bytes);
    if (isUtf16(encoding)) {
        // Shown and edited as UTF-8 like any other text; only the file is UTF-16.
        load(*utf16ToUtf8(bytes.substr(2), encoding), TextEncoding::Utf8);
        m_encoding = encoding;
        return;
    }
    load(bytes, encoding);
}

void TextBoxArea::load(std::string_view bytes, TextEncoding encoding)
{
    // Blocks whose front is not a CR LF: another break, or the cut of a long line. Most
    // documents have none.
    struct Mark {
        int block;
        std::optional<BreakKind> kind; // nullopt: the block continues the line
    };
    std::vector<Mark> marks;
    // Where the cuts of long lines fall in bytes, so the decoded text gets a block separator
    // there too.
    std::vector<std::size_t> cuts;
    int blockCount = 1;
    forEachLine(
        bytes, encoding,
        [&](std::string_view line) {
            if (line.size() <= kLongLinePiece)
                return;
            const char *piece = line.data();
            forEachPiece(
                line, encoding, [&](std::string_view text) { piece = text.data() + text.size(); },
                [&] {
                    cuts.push_back(static_cast<std::size_t>(piece - bytes.data()));
                    marks.push_back({blockCount++, std::nullopt});
                });
        },
        [&](BreakKind kind) {
            if (kind != BreakKind::CrLf)
                marks.push_back({blockCount, kind});
            ++blockCount;
        });

    const auto decode = [encoding](std::string_view part) {
        return encoding == TextEncoding::Utf8
                   ? fromUtf8Exact(part)
                   : QString::fromLatin1(part.data(), static_cast<qsizetype>(part.size()));
    };
    QString text;
    if (cuts.empty()) {
        text = decode(bytes);
    } else {
        text.reserve(static_cast<qsizetype>(bytes.size() + cuts.size()));
        std::size_t start = 0;
        for (const std::size_t cut : cuts) {
            text.append(decode(bytes.substr(start, cut - start)));
            text.append(QChar(QChar::ParagraphSeparator));
            start = cut;
        }
        text.append(decode(bytes.substr(start)));
    }
    m_box.setPlainText(text);
    text.clear();

    QTextDocument &document = *m_box.document();
    document.setUndoRedoEnabled(false);
    if (document.blockCount() != blockCount) {
        // The widget split lines where we did not: rebuild the slow, exact way.
        document.clear();
        QTextCursor cursor(&document);
        insertExact(cursor,
                    encoding == TextEncoding::Utf8 ? std::string(bytes) : latin1ToUtf8(bytes));
    } else if (!marks.empty()) {
        QTextCursor cursor(&document);
        // One edit for all the formats: the widget then lays out none of these blocks now,
        // where block by block it would lay out each one as its format changes.
        cursor.beginEditBlock();
        QTextBlock block = document.begin();
        int number = 0;
        for (const Mark &mark : marks) {
            for (; number < mark.block; ++number)
                block = block.next();
            cursor.setPosition(block.position());
            cursor.setBlockFormat(mark.kind ? withBreakBefore(block.blockFormat(), *mark.kind)
                                            : asContinuation(block.blockFormat()));
        }
        cursor.endEditBlock();
    }
    document.setUndoRedoEnabled(true);
    document.setModified(false);
    m_box.setTextCursor(QTextCursor(&document));
    m_encoding = encoding;
}

std::string TextBoxArea::selectedText() const
{
    const QTextCursor cursor = m_box.textCursor();
    return exactText(*m_box.document(), cursor.selectionStart(), cursor.selectionEnd(),
                     TextEncoding::Utf8)
        .value_or(std::string());
}

void TextBoxArea::setSelectedText(std::string_view utf8)
{
    QTextCursor cursor = m_box.textCursor();
    insertExact(cursor, utf8);
    m_box.setTextCursor(cursor);
}

bool TextBoxArea::holdsText() const
{
    // An empty document is one block holding only its closing separator. The block count
    // is kept by the document; the character count is summed over its pieces, so it is
    // asked only of a one-block document.
    const QTextDocument &document = *m_box.document();
    return document.blockCount() > 1 || document.characterCount() > 1;
}

bool TextBoxArea::isModified() const
{
    return m_box.document()->isModified();
}

std::size_t TextBoxArea::selectionStart() const
{
    return utf8OffsetOfPosition(*m_box.document(), m_box.textCursor().selectionStart());
}

std::size_t TextBoxArea::selectionLength() const
{
    const QTextCursor cursor = m_box.textCursor();
    return utf8OffsetOfPosition(*m_box.document(), cursor.selectionEnd()) -
           utf8OffsetOfPosition(*m_box.document(), cursor.selectionStart());
}

void TextBoxArea::select(std::size_t start, std::size_t length)
{
    const QTextDocument &document = *m_box.document();
    QTextCursor cursor(m_box.document());
    cursor.setPosition(positionOfUtf8Offset(document, start));
    cursor.setPosition(positionOfUtf8Offset(document, start + length), QTextCursor::KeepAnchor);
    m_box.setTextCursor(cursor);
}

} // namespace tagwright
