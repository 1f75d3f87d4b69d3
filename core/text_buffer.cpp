// SPDX-License-Identifier: GPL-3.0-or-later
// The text lives in leaves of at most 64 KB, each one contiguous string with the offsets of
// the line starts inside it, under a B-tree whose inner nodes count the bytes and the line
// breaks of their subtrees. A descent by byte offset or by line number costs the depth of
// the tree; an edit moves at most one leaf's bytes and starts, and adds or drops a few
// leaves. No leaf ends in a CR while the next begins with an LF (the LF always joins its
// CR), so each leaf counts its own breaks and a CR LF can never be counted twice.
//
// Why this, measured with bench/text_buffer_bench in a Release build:
// - One string and one vector of line starts (this file's first version; FlatText in the
//   benchmark) moves half the text and half the starts on every edit: 14 us at 1 MB but
//   8 ms at 100 MB, growing with the file. The tree takes 2 us for the same edit at 1 MB,
//   100 MB and 1 GB alike.
// - A piece table keeps the read bytes untouched and appends edits to a second buffer. Its
//   load saves one copy, but the copy is not what loading costs here (the tree loads at
//   2.2 to 2.8 GB/s, copy and scan together), while every look-up in it goes through two
//   levels (piece, then the buffer's line starts), a CR ending one piece and an LF starting
//   the next make a break that neither piece can count alone, and the pieces multiply with
//   edits. The tree gets the same O(log n) with one level and nothing to reconcile.
// - Leaf size, tried at 16, 64 and 256 KB on 100 MB: an edit costs 0.8, 2.2 and 7 us, a
//   line start look-up 240, 150 and 100 ns, loading the same. 64 KB keeps edits three
//   orders of magnitude under what a keystroke allows, look-ups (which a view makes by the
//   dozen per paint) near the fastest, and the nodes to a few hundred bytes per leaf.
// Memory after loading is 1.06 bytes per byte of ordinary pages, and 3 bytes per byte
// (4 bytes a line for its start) for a file of nothing but empty lines.

#include "core/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace tagwright {

namespace {

// Bounds of a leaf's text. A loaded leaf is filled to kLeafBytes; an edit never lets one grow
// past it (but for the LF of a CR LF), and the leaves it splits off are half full, so the
// next keystrokes have room. A leaf under kMergeBytes joins a neighbour when both fit in one.
constexpr std::size_t kLeafBytes = 64 * 1024;
constexpr std::size_t kSplitBytes = kLeafBytes / 2;
constexpr std::size_t kMergeBytes = kLeafBytes / 8;
constexpr std::size_t kMaxChildren = 16;

// Calls found(i + 1) for each break that ends at a byte i in [from, to) of text: an LF, or a
// CR that no LF follows (a CR at the very end counts as lone).
template<typename Found>
void ScanBreaks(std::string_view text, std::size_t from, std::size_t to, Found found)
{
    const char *data = text.data();
    auto next = [&](std::size_t position, char c) {
        const void *hit = std::memchr(data + position, c, to - position);
        return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - data) : to;
    };
    std::size_t nextLf = next(from, '\n');
    std::size_t nextCr = next(from, '\r');
    while (std::min(nextLf, nextCr) < to) {
        if (nextLf < nextCr) {
            found(nextLf + 1);
            nextLf = next(nextLf + 1, '\n');
        } else {
            if (nextCr + 1 == text.size() || data[nextCr + 1] != '\n')
                found(nextCr + 1);
            nextCr = next(nextCr + 1, '\r');
        }
    }
}

// A node of the block tree. Leaves hold the text; inner nodes hold the totals of their
// subtrees, so a descent by byte offset or by break number costs the tree's depth.
struct Node {
    explicit Node(bool isLeaf)
        : leaf(isLeaf)
    {}

    const bool leaf;
    Node *parent = nullptr;
    std::size_t bytes = 0;  // in the subtree
    std::size_t breaks = 0; // line breaks that end in the subtree
    std::vector<std::unique_ptr<Node>> children;
    // Leaves only: the bytes, the offset just after each break that ends in them, and the
    // leaves before and after in text order.
    std::string text;
    std::vector<std::uint32_t> lineStarts;
    Node *previous = nullptr;
    Node *next = nullptr;
};

// The text in leaves of bounded size under a counted B-tree. No leaf ends in a CR while the
// next starts with an LF, so each leaf counts its own breaks.
class BlockTree {
public:
    BlockTree() { clear(); }

    void clear()
    {
        m_root = std::make_unique<Node>(true);
        m_first = m_root.get();
    }

    std::size_t size() const { return m_root->bytes; }
    std::size_t lineCount() const { return m_root->breaks + 1; }

    void append(std::string_view bytes) { stream(find(size()).leaf, bytes, kLeafBytes); }

    void replace(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        erase(offset, length);
        insert(offset, bytes);
        keepCrLfTogether(offset);
        keepCrLfTogether(offset + bytes.size());
        tidy(offset);
    }

    // line < lineCount().
    std::size_t lineStart(std::size_t line) const
    {
        if (line == 0)
            return 0;
        const std::size_t wanted = line - 1;
        const Node *node = m_root.get();
        std::size_t start = 0;
        std::size_t breaks = 0;
        while (!node->leaf) {
            const auto last = node->children.end() - 1;
            auto child = node->children.begin();
            for (; child != last && wanted >= breaks + (*child)->breaks; ++child) {
                start += (*child)->bytes;
                breaks += (*child)->breaks;
            }
            node = child->get();
        }
        return start + node->lineStarts[wanted - breaks];
    }

    // offset <= size().
    std::size_t lineOf(std::size_t offset) const
    {
        const Place place = find(offset);
        const auto &starts = place.leaf->lineStarts;
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset - place.start);
        return place.breaks + static_cast<std::size_t>(after - starts.begin());
    }

    // offset < size().
    char at(std::size_t offset) const
    {
        const Place place = find(offset);
        return place.leaf->text[offset - place.start];
    }

    // [offset, offset + length) within the text.
    std::string bytes(std::size_t offset, std::size_t length) const
    {
        std::string out;
        out.reserve(length);
        const Place place = find(offset);
        std::size_t from = offset - place.start;
        for (const Node *leaf = place.leaf; out.size() < length; leaf = leaf->next) {
            out.append(leaf->text, from, length - out.size());
            from = 0;
        }
        return out;
    }

    void forEachPiece(const std::function<void(std::string_view)> &visit) const
    {
        for (const Node *leaf = m_first; leaf; leaf = leaf->next) {
            if (!leaf->text.empty())
                visit(leaf->text);
        }
    }

private:
    struct Place {
        Node *leaf = nullptr;
        std::size_t start = 0;  // the leaf's first byte
        std::size_t breaks = 0; // breaks before the leaf
    };

    // The leaf that holds the byte at offset; the last leaf for offset == size().
    Place find(std::size_t offset) const
    {
        Node *node = m_root.get();
        Place place;
        while (!node->leaf) {
            const auto last = node->children.end() - 1;
            auto child = node->children.begin();
            for (; child != last && offset >= place.start + (*child)->bytes; ++child) {
                place.start += (*child)->bytes;
                place.breaks += (*child)->breaks;
            }
            node = child->get();
        }
        place.leaf = node;
        return place;
    }

    // Brings the totals of the leaf and its ancestors up to date with its text.
    static void refresh(Node *leaf)
    {
        const std::size_t oldBytes = leaf->bytes;
        const std::size_t oldBreaks = leaf->breaks;
        for (Node *node = leaf; node; node = node->parent) {
            node->bytes = node->bytes - oldBytes + leaf->text.size();
            node->breaks = node->breaks - oldBreaks + leaf->lineStarts.size();
        }
    }

    // Puts bytes in place of [position, position + length) of one leaf. Only the breaks that
    // can change are scanned again: those ending in the new bytes or at the byte before them,
    // a CR that may have gained or lost its LF.
    static void splice(Node *leaf, std::size_t position, std::size_t length, std::string_view bytes)
    {
        auto &starts = leaf->lineStarts;
        const auto first = std::lower_bound(starts.begin(), starts.end(), position);
        const auto last = std::upper_bound(first, starts.end(), position + length);
        const auto at = starts.erase(first, last);
        for (auto start = at; start != starts.end(); ++start)
            *start = static_cast<std::uint32_t>(*start - length + bytes.size());
        leaf->text.replace(position, length, bytes);

        const std::size_t from = position > 0 ? position - 1 : 0;
        const std::size_t to = position + bytes.size();
        if (at == starts.end()) { // the usual case when loading: straight onto the end
            ScanBreaks(leaf->text, from, to, [&](std::size_t start) {
                starts.push_back(static_cast<std::uint32_t>(start));
            });
        } else {
            std::vector<std::uint32_t> found;
            ScanBreaks(leaf->text, from, to, [&](std::size_t start) {
                found.push_back(static_cast<std::uint32_t>(start));
            });
            starts.insert(at, found.begin(), found.end());
        }
        refresh(leaf);
    }

    // Adds bytes at the end of the leaf, filling it and then new leaves after it up to limit
    // bytes each; gives the last leaf filled.
    Node *stream(Node *leaf, std::string_view bytes, std::size_t limit)
    {
        while (true) {
            const std::size_t room = limit > leaf->text.size() ? limit - leaf->text.size() : 0;
            std::size_t take = std::min(room, bytes.size());
            // The LF of a CR LF stays with its CR.
            const bool endsInCr = take > 0 ? bytes[take - 1] == '\r'
                                           : !leaf->text.empty() && leaf->text.back() == '\r';
            if (take < bytes.size() && endsInCr && bytes[take] == '\n')
                ++take;
            if (take > 0) {
                leaf->text.reserve(limit + 1);
                splice(leaf, leaf->text.size(), 0, bytes.substr(0, take));
                bytes.remove_prefix(take);
            }
            if (bytes.empty())
                return leaf;
            leaf->lineStarts.shrink_to_fit();
            leaf = addLeafAfter(leaf);
        }
    }

    void insert(std::size_t offset, std::string_view bytes)
    {
        if (bytes.empty())
            return;
        const Place place = find(offset);
        Node *leaf = place.leaf;
        const std::size_t position = offset - place.start;
        if (leaf->text.size() + bytes.size() <= kLeafBytes) {
            splice(leaf, position, 0, bytes);
            return;
        }
        const std::string tail = leaf->text.substr(position);
        splice(leaf, position, tail.size(), {});
        stream(stream(leaf, bytes, kSplitBytes), tail, kSplitBytes);
    }

    void erase(std::size_t offset, std::size_t length)
    {
        while (length > 0) {
            const Place place = find(offset);
            Node *leaf = place.leaf;
            const std::size_t position = offset - place.start;
            const std::size_t count = std::min(length, leaf->text.size() - position);
            if (count == leaf->text.size() && !m_root->leaf)
                removeLeaf(leaf);
            else
                splice(leaf, position, count, {});
            length -= count;
        }
    }

    // When a leaf boundary at offset now falls between a CR and an LF, moves the LF over to
    // its CR.
    void keepCrLfTogether(std::size_t offset)
    {
        if (offset == 0 || offset >= size())
            return;
        const Place place = find(offset - 1);
        Node *leaf = place.leaf;
        Node *next = leaf->next;
        if (place.start + leaf->text.size() != offset || leaf->text.back() != '\r' ||
            next->text.front() != '\n')
            return;
        splice(leaf, leaf->text.size(), 0, "\n");
        if (next->text.size() == 1)
            removeLeaf(next);
        else
            splice(next, 0, 1, {});
    }

    // Joins a small leaf at offset with a neighbour, so edits cannot leave the text in many
    // tiny leaves.
    void tidy(std::size_t offset)
    {
        if (m_root->leaf)
            return;
        Node *leaf = find(std::min(offset, size() - 1)).leaf;
        if (leaf->text.size() >= kMergeBytes)
            return;
        auto fits = [&](const Node *other) {
            return other && leaf->text.size() + other->text.size() <= kLeafBytes;
        };
        if (fits(leaf->next)) {
            splice(leaf, leaf->text.size(), 0, leaf->next->text);
            removeLeaf(leaf->next);
        } else if (fits(leaf->previous)) {
            splice(leaf->previous, leaf->previous->text.size(), 0, leaf->text);
            removeLeaf(leaf);
        }
    }

    static void sum(Node *node)
    {
        node->bytes = 0;
        node->breaks = 0;
        for (const auto &child : node->children) {
            node->bytes += child->bytes;
            node->breaks += child->breaks;
        }
    }

    static std::size_t indexIn(const Node *parent, const Node *child)
    {
        std::size_t index = 0;
        while (parent->children[index].get() != child)
            ++index;
        return index;
    }

    // An empty leaf after the given one; splits the inner nodes that grow too wide.
    Node *addLeafAfter(Node *leaf)
    {
        if (!leaf->parent) {
            auto root = std::make_unique<Node>(false);
            leaf->parent = root.get();
            root->children.push_back(std::move(m_root));
            m_root = std::move(root);
            sum(m_root.get());
        }
        auto fresh = std::make_unique<Node>(true);
        Node *added = fresh.get();
        added->previous = leaf;
        added->next = leaf->next;
        if (leaf->next)
            leaf->next->previous = added;
        leaf->next = added;

        Node *parent = leaf->parent;
        added->parent = parent;
        parent->children.insert(parent->children.begin() + indexIn(parent, leaf) + 1,
                                std::move(fresh));
        while (parent->children.size() > kMaxChildren) {
            if (!parent->parent) {
                auto root = std::make_unique<Node>(false);
                parent->parent = root.get();
                root->children.push_back(std::move(m_root));
                m_root = std::move(root);
            }
            auto sibling = std::make_unique<Node>(false);
            const auto half = parent->children.begin() + kMaxChildren / 2;
            std::move(half, parent->children.end(), std::back_inserter(sibling->children));
            parent->children.erase(half, parent->children.end());
            for (const auto &child : sibling->children)
                child->parent = sibling.get();
            sum(parent);
            sum(sibling.get());
            Node *grandparent = parent->parent;
            sibling->parent = grandparent;
            grandparent->children.insert(grandparent->children.begin() +
                                             indexIn(grandparent, parent) + 1,
                                         std::move(sibling));
            sum(grandparent);
            parent = grandparent;
        }
        return added;
    }

    // Takes a leaf out of the tree (never the only one), with the inner nodes it leaves empty.
    void removeLeaf(Node *leaf)
    {
        leaf->text.clear();
        leaf->lineStarts.clear();
        refresh(leaf);
        if (leaf->previous)
            leaf->previous->next = leaf->next;
        else
            m_first = leaf->next;
        if (leaf->next)
            leaf->next->previous = leaf->previous;
        Node *node = leaf;
        while (node->parent->children.size() == 1)
            node = node->parent;
        auto &siblings = node->parent->children;
        siblings.erase(siblings.begin() + indexIn(node->parent, node));
        while (!m_root->leaf && m_root->children.size() == 1) {
            std::unique_ptr<Node> child = std::move(m_root->children.front());
            child->parent = nullptr;
            m_root = std::move(child);
        }
    }

    std::unique_ptr<Node> m_root;
    Node *m_first = nullptr;
};

struct Edit {
    std::size_t offset = 0;
    std::string removed;
    std::string inserted;
    std::uint8_t mark = 0;
};

using Step = std::vector<Edit>;

constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

bool HoldsBreak(std::string_view bytes)
{
    return bytes.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::string_view lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::None:
        break;
    }
    return {};
}

struct TextBuffer::Impl {
    BlockTree storage;
    std::vector<Step> steps;
    std::size_t done = 0;      // steps[0, done) are applied
    std::size_t savePoint = 0; // the value of done when the text was unmodified
    int groupDepth = 0;
    bool groupStepOpen = false;  // the last step takes the group's next edit
    bool joinsNext = false;      // the last step takes the next edit, whatever it is
    bool typingOpen = false;     // the last step takes the next typed edit
    std::size_t typingCaret = 0; // where the last typed edit stopped
    std::vector<std::function<void(const TextChange &)>> listeners;

    void apply(std::size_t offset, std::size_t length, std::string_view bytes, std::uint8_t mark)
    {
        storage.replace(offset, length, bytes);
        const TextChange change{offset, length, bytes, mark};
        for (const auto &listener : listeners)
            listener(change);
    }

    // Applies a new edit and gives the step it was recorded in.
    Step &record(std::size_t offset, std::size_t length, std::string_view bytes, bool joinLast,
                 std::uint8_t mark)
    {
        Edit edit{offset, storage.bytes(offset, length), std::string(bytes), mark};
        if (!joinLast) {
            steps.resize(done);
            if (savePoint != kNoStep && savePoint > done)
                savePoint = kNoStep;
            steps.emplace_back();
            ++done;
        }
        steps.back().push_back(std::move(edit));
        apply(offset, length, bytes, mark);
        return steps.back();
    }

    void edit(std::size_t offset, std::size_t length, std::string_view bytes, bool typing,
              std::uint8_t mark = 0)
    {
        offset = std::min(offset, storage.size());
        length = std::min(length, storage.size() - offset);
        if (length == 0 && bytes.empty())
            return;
        if (joinsNext && done == steps.size() && done > 0) {
            joinsNext = false;
            record(offset, length, bytes, true, mark);
            typingOpen = false;
            return;
        }
        joinsNext = false;
        if (groupDepth > 0) {
            record(offset, length, bytes, groupStepOpen, mark);
            groupStepOpen = true;
            typingOpen = false;
            return;
        }
        const bool continues = offset == typingCaret || offset + length == typingCaret;
        const bool sameLine = !HoldsBreak(bytes) && !HoldsBreak(storage.bytes(offset, length));
        const bool join = typing && typingOpen && continues && sameLine;
        record(offset, length, bytes, join, mark);
        typingOpen = typing && sameLine;
        typingCaret = offset + bytes.size();
    }

    void closeSteps()
    {
        groupStepOpen = false;
        typingOpen = false;
        joinsNext = false;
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
    m_impl->storage.append(bytes);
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

void TextBuffer::replaceMarked(std::size_t offset, std::size_t length, std::string_view bytes,
                               std::uint8_t mark)
{
    m_impl->edit(offset, length, bytes, false, mark);
}

void TextBuffer::joinNextEdit()
{
    m_impl->joinsNext = true;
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
    m_impl->closeSteps();
    if (!canUndo())
        return range;
    const Step &step = m_impl->steps[--m_impl->done];
    bool any = false;
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit) {
        m_impl->apply(edit->offset, edit->inserted.size(), edit->removed, edit->mark);
        Cover(range, any, edit->offset, edit->inserted.size(), edit->removed.size());
    }
    return range;
}

TextBuffer::Range TextBuffer::redo()
{
    Range range;
    m_impl->closeSteps();
    if (!canRedo())
        return range;
    const Step &step = m_impl->steps[m_impl->done++];
    bool any = false;
    for (const Edit &edit : step) {
        m_impl->apply(edit.offset, edit.removed.size(), edit.inserted, edit.mark);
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

void TextBuffer::markModified()
{
    m_impl->savePoint = kNoStep;
}

void TextBuffer::addChangeListener(std::function<void(const TextChange &)> listener)
{
    m_impl->listeners.push_back(std::move(listener));
}

} // namespace tagwright
