#include "core/text_buffer.h"

#include <algorithm>
#include <vector>

namespace tagwright {

namespace {

// The first version: one string and the offsets where lines start. Correct, and O(n) per
// edit; it stands until the block tree replaces it.
class Storage {
public:
    Storage() { m_lineStarts.push_back(0); }

    void clear()
    {
        m_bytes.clear();
        m_lineStarts.assign(1, 0);
    }
    void insert(std::size_t offset, std::string_view bytes)
    {
        m_bytes.insert(offset, bytes);
        reindex();
    }
    void erase(std::size_t offset, std::size_t length)
    {
        m_bytes.erase(offset, length);
        reindex();
    }
    std::size_t size() const { return m_bytes.size(); }
    std::size_t lineCount() const { return m_lineStarts.size(); }
    std::size_t lineStart(std::size_t line) const { return m_lineStarts[line]; }
    std::size_t lineOf(std::size_t offset) const
    {
        const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
        return static_cast<std::size_t>(after - m_lineStarts.begin()) - 1;
    }
    std::string bytes(std::size_t offset, std::size_t length) const
    {
        return m_bytes.substr(offset, length);
    }
    char at(std::size_t offset) const { return m_bytes[offset]; }
    void forEachPiece(const std::function<void(std::string_view)> &visit) const
    {
        if (!m_bytes.empty())
            visit(m_bytes);
    }

private:
    void reindex()
    {
        m_lineStarts.assign(1, 0);
        for (std::size_t i = 0; i < m_bytes.size(); ++i) {
            const char c = m_bytes[i];
            if (c == '\n' || (c == '\r' && (i + 1 == m_bytes.size() || m_bytes[i + 1] != '\n')))
                m_lineStarts.push_back(i + 1);
        }
    }

    std::string m_bytes;
    std::vector<std::size_t> m_lineStarts;
};

struct Edit {
    std::size_t offset = 0;
    std::string removed;
    std::string inserted;
};

using Step = std::vector<Edit>;

constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

bool HoldsBreak(std::string_view bytes)
{
    return bytes.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

struct TextBuffer::Impl {
    Storage storage;
    std::vector<Step> steps;
    std::size_t done = 0;      // steps[0, done) are applied
    std::size_t savePoint = 0; // the value of done when the text was unmodified
    int groupDepth = 0;
    bool groupStepOpen = false;  // the last step takes the group's next edit
    bool typingOpen = false;     // the last step takes the next typed edit
    std::size_t typingCaret = 0; // where the last typed edit stopped
    std::vector<std::function<void(const TextChange &)>> listeners;

    void apply(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        storage.erase(offset, length);
        storage.insert(offset, bytes);
        const TextChange change{offset, length, bytes};
        for (const auto &listener : listeners)
            listener(change);
    }

    // Applies a new edit and gives the step it was recorded in.
    Step &record(std::size_t offset, std::size_t length, std::string_view bytes, bool joinLast)
    {
        Edit edit{offset, storage.bytes(offset, length), std::string(bytes)};
        if (!joinLast) {
            steps.resize(done);
            if (savePoint != kNoStep && savePoint > done)
                savePoint = kNoStep;
            steps.emplace_back();
            ++done;
        }
        steps.back().push_back(std::move(edit));
        apply(offset, length, bytes);
        return steps.back();
    }

    void edit(std::size_t offset, std::size_t length, std::string_view bytes, bool typing)
    {
        offset = std::min(offset, storage.size());
        length = std::min(length, storage.size() - offset);
        if (length == 0 && bytes.empty())
            return;
        if (groupDepth > 0) {
            record(offset, length, bytes, groupStepOpen);
            groupStepOpen = true;
            typingOpen = false;
            return;
        }
        const bool continues = offset == typingCaret || offset + length == typingCaret;
        const bool sameLine = !HoldsBreak(bytes) && !HoldsBreak(storage.bytes(offset, length));
        const bool join = typing && typingOpen && continues && sameLine;
        record(offset, length, bytes, join);
        typingOpen = typing && sameLine;
        typingCaret = offset + bytes.size();
    }

    void closeSteps()
    {
        groupStepOpen = false;
        typingOpen = false;
    }
};

TextBuffer::TextBuffer()
    : m_impl(std::make_unique<Impl>())
{}

TextBuffer::TextBuffer(std::string_view bytes)
    : TextBuffer()
{
    append(bytes);
}

TextBuffer::~TextBuffer() = default;

void TextBuffer::append(std::string_view bytes)
{
    m_impl->storage.insert(m_impl->storage.size(), bytes);
}

void TextBuffer::clear()
{
    m_impl->storage.clear();
    clearHistory();
    m_impl->savePoint = 0;
}

std::size_t TextBuffer::size() const
{
    return m_impl->storage.size();
}

std::size_t TextBuffer::lineCount() const
{
    return m_impl->storage.lineCount();
}

std::size_t TextBuffer::lineStart(std::size_t line) const
{
    return m_impl->storage.lineStart(std::min(line, lineCount() - 1));
}

std::size_t TextBuffer::lineLength(std::size_t line) const
{
    line = std::min(line, lineCount() - 1);
    const std::size_t start = lineStart(line);
    std::size_t end = line + 1 < lineCount() ? lineStart(line + 1) : size();
    if (end > start && m_impl->storage.at(end - 1) == '\n')
        --end;
    if (end > start && m_impl->storage.at(end - 1) == '\r')
        --end;
    return end - start;
}

LineEnd TextBuffer::lineEnd(std::size_t line) const
{
    line = std::min(line, lineCount() - 1);
    if (line + 1 == lineCount())
        return LineEnd::None;
    const std::size_t next = lineStart(line + 1);
    if (m_impl->storage.at(next - 1) == '\r')
        return LineEnd::Cr;
    if (next - 1 > lineStart(line) && m_impl->storage.at(next - 2) == '\r')
        return LineEnd::CrLf;
    return LineEnd::Lf;
}

std::size_t TextBuffer::lineOf(std::size_t offset) const
{
    return m_impl->storage.lineOf(std::min(offset, size()));
}

std::string TextBuffer::bytes(std::size_t offset, std::size_t length) const
{
    offset = std::min(offset, size());
    return m_impl->storage.bytes(offset, std::min(length, size() - offset));
}

std::string TextBuffer::line(std::size_t line) const
{
    return bytes(lineStart(line), lineLength(line));
}

void TextBuffer::forEachPiece(const std::function<void(std::string_view)> &visit) const
{
    m_impl->storage.forEachPiece(visit);
}

void TextBuffer::replace(std::size_t offset, std::size_t length, std::string_view bytes)
{
    m_impl->edit(offset, length, bytes, false);
}

void TextBuffer::type(std::size_t offset, std::size_t length, std::string_view bytes)
{
    m_impl->edit(offset, length, bytes, true);
}

void TextBuffer::beginGroup()
{
    if (m_impl->groupDepth++ == 0)
        m_impl->closeSteps();
}

void TextBuffer::endGroup()
{
    if (m_impl->groupDepth > 0 && --m_impl->groupDepth == 0)
        m_impl->closeSteps();
}

void TextBuffer::breakTyping()
{
    m_impl->typingOpen = false;
}

bool TextBuffer::canUndo() const
{
    return m_impl->done > 0;
}

bool TextBuffer::canRedo() const
{
    return m_impl->done < m_impl->steps.size();
}

namespace {

// Widens range to cover [offset, offset + inserted) after an edit that replaced removed
// bytes there, moving its ends with the text.
void Cover(TextBuffer::Range &range, bool &any, std::size_t offset, std::size_t removed,
           std::size_t inserted)
{
    if (!any) {
        range = {offset, inserted};
        any = true;
        return;
    }
    auto moved = [&](std::size_t position) {
        if (position <= offset)
            return position;
        if (position >= offset + removed)
            return position - removed + inserted;
        return offset + inserted;
    };
    const std::size_t start = std::min(moved(range.offset), offset);
    const std::size_t end = std::max(moved(range.offset + range.length), offset + inserted);
    range = {start, end - start};
}

} // namespace

TextBuffer::Range TextBuffer::undo()
{
    Range range;
    if (!canUndo())
        return range;
    m_impl->closeSteps();
    const Step &step = m_impl->steps[--m_impl->done];
    bool any = false;
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit) {
        m_impl->apply(edit->offset, edit->inserted.size(), edit->removed);
        Cover(range, any, edit->offset, edit->inserted.size(), edit->removed.size());
    }
    return range;
}

TextBuffer::Range TextBuffer::redo()
{
    Range range;
    if (!canRedo())
        return range;
    m_impl->closeSteps();
    const Step &step = m_impl->steps[m_impl->done++];
    bool any = false;
    for (const Edit &edit : step) {
        m_impl->apply(edit.offset, edit.removed.size(), edit.inserted);
        Cover(range, any, edit.offset, edit.removed.size(), edit.inserted.size());
    }
    return range;
}

void TextBuffer::clearHistory()
{
    const bool modified = isModified();
    m_impl->steps.clear();
    m_impl->done = 0;
    m_impl->savePoint = modified ? kNoStep : 0;
    m_impl->closeSteps();
}

bool TextBuffer::isModified() const
{
    return m_impl->savePoint != m_impl->done;
}

void TextBuffer::markUnmodified()
{
    m_impl->savePoint = m_impl->done;
    m_impl->closeSteps();
}

void TextBuffer::addChangeListener(std::function<void(const TextChange &)> listener)
{
    m_impl->listeners.push_back(std::move(listener));
}

} // namespace tagwright
