#include "platform/text_view_area.h"

#include "platform/text_view.h"

#include <algorithm>

namespace tagwright {

namespace {

bool isHighByte(char c)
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
    const TextEncoding file = m_view.documentEncoding();
    if (file == m_view.encoding())
        return bytes();
    if (isUtf16(file)) {
        std::string utf16(utf16Mark(file));
        appendUtf16(utf16, bytes(), file);
        return utf16;
    }
    // A single-byte document that was given a character beyond its reach.
    return utf8ToLatin1(bytes());
}

bool TextViewArea::writeContents(const std::function<bool(std::string_view)> &put) const
{
    const TextEncoding file = m_view.documentEncoding();
    if (file != m_view.encoding() && !isUtf16(file))
        return EditingArea::writeContents(put); // only a whole check finds what cannot be stored
    bool ok = true;
    if (file == m_view.encoding()) {
        m_view.buffer().forEachPiece([&](std::string_view piece) { ok = ok && put(piece); });
        return ok;
    }
    // A piece of the buffer may end inside a character, which the next piece finishes.
    std::string carried;
    std::string utf16;
    const auto putUtf16 = [&](std::string_view utf8) {
        utf16.clear();
        appendUtf16(utf16, utf8, file);
        ok = ok && put(utf16);
    };
    ok = put(utf16Mark(file));
    m_view.buffer().forEachPiece([&](std::string_view piece) {
        if (!ok)
            return;
        carried.append(piece);
        const std::size_t whole = carried.size() - unfinishedUtf8Tail(carried);
        putUtf16(std::string_view(carried).substr(0, whole));
        carried.erase(0, whole);
    });
    if (!carried.empty())
        putUtf16(carried);
    return ok;
}

void TextViewArea::setContents(std::string_view bytes)
{
    const TextEncoding encoding = detectEncoding(bytes);
    if (!isUtf16(encoding)) {
        m_view.setBuffer(std::make_unique<TextBuffer>(bytes), encoding);
        return;
    }
    // Stored, shown and edited as UTF-8; only the file is UTF-16.
    m_view.setBuffer(std::make_unique<TextBuffer>(*utf16ToUtf8(bytes.substr(2), encoding)),
                     TextEncoding::Utf8);
    m_view.setDocumentEncoding(encoding);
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
           static_cast<std::size_t>(std::count_if(before.begin(), before.end(), isHighByte));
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
            const std::size_t width = isHighByte(piece[i]) ? 2 : 1;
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
