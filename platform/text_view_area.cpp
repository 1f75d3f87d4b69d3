#include "platform/text_view_area.h"

#include "platform/text_view.h"

#include <algorithm>

namespace tagwright {

namespace {

bool IsHighByte(char c)
{
    return (static_cast<unsigned char>(c) & 0x80) != 0;
}

} // namespace

TextViewArea::TextViewArea(TextView &view)
    : m_view(view)
{}

std::string TextViewArea::bytes() const
{
    std::string all;
    all.reserve(m_view.buffer().size());
    m_view.buffer().forEachPiece([&all](std::string_view piece) { all.append(piece); });
    return all;
}

std::string TextViewArea::text() const
{
    return m_view.encoding() == TextEncoding::Utf8 ? bytes() : latin1ToUtf8(bytes());
}

void TextViewArea::setText(std::string_view utf8)
{
    m_view.setBuffer(std::make_unique<TextBuffer>(utf8), TextEncoding::Utf8);
}

std::optional<std::string> TextViewArea::contents() const
{
    if (m_view.documentEncoding() == m_view.encoding())
        return bytes();
    // A single-byte document that was given a character beyond its reach.
    return utf8ToLatin1(bytes());
}

void TextViewArea::setContents(std::string_view bytes)
{
    m_view.setBuffer(std::make_unique<TextBuffer>(bytes), detectEncoding(bytes));
}

TextEncoding TextViewArea::encoding() const
{
    return m_view.documentEncoding();
}

std::string TextViewArea::selectedText() const
{
    return m_view.selectedUtf8();
}

void TextViewArea::setSelectedText(std::string_view utf8)
{
    m_view.replaceSelection(utf8);
}

bool TextViewArea::holdsText() const
{
    return !m_view.buffer().empty();
}

bool TextViewArea::isModified() const
{
    return m_view.isModified();
}

std::size_t TextViewArea::utf8Offset(std::size_t storedOffset) const
{
    if (m_view.encoding() == TextEncoding::Utf8)
        return storedOffset;
    // Every byte from 0x80 on takes two bytes in UTF-8.
    const std::string before = m_view.buffer().bytes(0, storedOffset);
    return before.size() +
           static_cast<std::size_t>(std::count_if(before.begin(), before.end(), IsHighByte));
}

std::size_t TextViewArea::storedOffset(std::size_t utf8Offset) const
{
    if (m_view.encoding() == TextEncoding::Utf8)
        return utf8Offset;
    std::size_t stored = 0;
    std::size_t counted = 0;
    bool reached = false;
    m_view.buffer().forEachPiece([&](std::string_view piece) {
        for (std::size_t i = 0; i < piece.size() && !reached; ++i) {
            const std::size_t width = IsHighByte(piece[i]) ? 2 : 1;
            reached = counted + width > utf8Offset;
            if (!reached) {
                counted += width;
                ++stored;
            }
        }
    });
    return stored;
}

std::size_t TextViewArea::selectionStart() const
{
    return utf8Offset(m_view.selectionStart());
}

std::size_t TextViewArea::selectionLength() const
{
    return utf8Offset(m_view.selectionEnd()) - utf8Offset(m_view.selectionStart());
}

void TextViewArea::select(std::size_t start, std::size_t length)
{
    m_view.select(storedOffset(start), storedOffset(start + length));
}

} // namespace tagwright
