#include "platform/text_box_area.h"

#include "platform/block_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>
#include <vector>

TextBoxArea::TextBoxArea(QPlainTextEdit &box)
    : m_box(box)
{}

std::string TextBoxArea::text() const
{
    return ExactText(*m_box.document(), TextEncoding::Utf8).value_or(std::string());
}

void TextBoxArea::setText(std::string_view utf8)
{
    load(utf8, TextEncoding::Utf8);
}

std::optional<std::string> TextBoxArea::contents() const
{
    return ExactText(*m_box.document(), m_encoding);
}

void TextBoxArea::setContents(std::string_view bytes)
{
    load(bytes, DetectEncoding(bytes));
}

void TextBoxArea::load(std::string_view bytes, TextEncoding encoding)
{
    // Block numbers whose break in front is not CR LF; most documents have none.
    std::vector<std::pair<int, BreakKind>> unusualBreaks;
    int blockCount = 1;
    ForEachLine(
        bytes, encoding, [](std::string_view) {},
        [&](BreakKind kind) {
            if (kind != BreakKind::CrLf)
                unusualBreaks.emplace_back(blockCount, kind);
            ++blockCount;
        });

    const auto size = static_cast<qsizetype>(bytes.size());
    m_box.setPlainText(encoding == TextEncoding::Utf8 ? FromUtf8Exact(bytes)
                                                      : QString::fromLatin1(bytes.data(), size));
    QTextDocument &document = *m_box.document();
    document.setUndoRedoEnabled(false);
    if (document.blockCount() != blockCount) {
        // The widget split lines where we did not: rebuild the slow, exact way.
        document.clear();
        QTextCursor cursor(&document);
        InsertExact(cursor,
                    encoding == TextEncoding::Utf8 ? std::string(bytes) : Latin1ToUtf8(bytes));
    } else {
        QTextBlock block = document.begin();
        int number = 0;
        for (const auto &[blockNumber, kind] : unusualBreaks) {
            for (; number < blockNumber; ++number)
                block = block.next();
            QTextBlockFormat format = block.blockFormat();
            QTextCursor cursor(block);
            cursor.setBlockFormat(WithBreakBefore(format, kind));
        }
    }
    document.setUndoRedoEnabled(true);
    document.setModified(false);
    m_box.setTextCursor(QTextCursor(&document));
    m_encoding = encoding;
}

std::string TextBoxArea::selectedText() const
{
    const QTextCursor cursor = m_box.textCursor();
    return ExactText(*m_box.document(), cursor.selectionStart(), cursor.selectionEnd(),
                     TextEncoding::Utf8)
        .value_or(std::string());
}

void TextBoxArea::setSelectedText(std::string_view utf8)
{
    QTextCursor cursor = m_box.textCursor();
    InsertExact(cursor, utf8);
    m_box.setTextCursor(cursor);
}

bool TextBoxArea::holdsText() const
{
    // An empty document still holds its closing separator.
    return m_box.document()->characterCount() > 1;
}

bool TextBoxArea::isModified() const
{
    return m_box.document()->isModified();
}

std::size_t TextBoxArea::selectionStart() const
{
    return Utf8OffsetOfPosition(*m_box.document(), m_box.textCursor().selectionStart());
}

std::size_t TextBoxArea::selectionLength() const
{
    const QTextCursor cursor = m_box.textCursor();
    return Utf8OffsetOfPosition(*m_box.document(), cursor.selectionEnd()) -
           Utf8OffsetOfPosition(*m_box.document(), cursor.selectionStart());
}

void TextBoxArea::select(std::size_t start, std::size_t length)
{
    const QTextDocument &document = *m_box.document();
    QTextCursor cursor(m_box.document());
    cursor.setPosition(PositionOfUtf8Offset(document, start));
    cursor.setPosition(PositionOfUtf8Offset(document, start + length), QTextCursor::KeepAnchor);
    m_box.setTextCursor(cursor);
}
