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
//
// What edits do to memory. 300,000 scattered one-byte edits on 20 MB once left 762 leaves
// (from 320), 168 of them under 8 KB, and after clearHistory() 2.5 times the heap of a fresh
// load of the same text (the vector of steps kept its room too): a split left a sliver when
// the edit fell near a leaf's end, a shrunk leaf was joined only when the edit's own leaf was
// small, and the standard containers double their room, so a half-full leaf that grew by one
// byte held 64 KB. Now an edit that overflows a leaf spreads the bytes evenly over leaves
// three quarters full, a leaf an edit leaves under 8 KB joins a neighbour or takes half of
// one, text and starts grow by an eighth and give back what an erase left unused, and inner
// nodes left with few children join a neighbour. The storm leaves 455 leaves, none under
// 8 KB, at 1.13 times a fresh load; clearHistory() joins neighbours that fit in one leaf and
// trims each to its bytes, which brings it to 1.00.
//
// An edit inside one leaf that keeps room is one splice, where erasing and then inserting
// moved the leaf's tail twice: 0.25 us instead of 2.2 at 100 MB. A Replace All made of one
// replace() per match (120,105 on 20 MB, one undo step) takes 17 ms instead of 155.
//
// Look-ups remember the leaf and the line they last found, one record per thread, so that a
// view walking line after line pays a comparison instead of a descent: lineStart(),
// lineOf() and lineLength() one after another cost 6, 9 and 8 ns at 100 MB, where they cost
// 19, 34 and 65 (and 80 to 200 at random places, which still descend). The record carries
// the tree's version, which every change replaces by one never used before by any tree, so
// a stale or foreign record is never believed; one per thread, so that several threads may
// read one tree at once.
//
// The history keeps each step's small edits packed in one string: the offset as a difference
// from the previous edit's, the lengths, and the removed and inserted bytes, which are not
// stored again when they repeat the last ones stored. That Replace All keeps 0.5 bytes of
// history per byte it removed and inserted, where two strings and a vector entry per edit
// took 9.8.

#include "core/text_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

namespace tagwright {

namespace {

// Bounds of a leaf's text. A loaded leaf is filled to kLeafBytes; an edit never lets one grow
// past it (but for the LF of a CR LF), and when it would, the bytes are spread over leaves of
// at most kFillBytes, so the next keystrokes have room. A leaf an edit leaves under
// kMergeBytes joins a neighbour, or takes bytes from it when both do not fit in one.
constexpr std::size_t kLeafBytes = 64 * 1024;
constexpr std::size_t kFillBytes = kLeafBytes * 3 / 4;
constexpr std::size_t kHalfBytes = kLeafBytes / 2;
constexpr std::size_t kMergeBytes = kLeafBytes / 8;
constexpr std::size_t kMaxChildren = 16;
constexpr std::size_t kMinChildren = kMaxChildren / 4;

// Calls found(i + 1) for each break that ends at a byte i in [from, to) of text: an LF, or a
// CR that no LF follows (a CR at the very end counts as lone).
template<typename Found>
void scanBreaks(std::string_view text, std::size_t from, std::size_t to, Found found)
{
    const char *data = text.data();
    auto next = [&](std::size_t position, char c) {
        // memchr takes no null pointer, not even for nothing to scan.
        if (position >= to)
            return to;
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

// Makes room for `needed` elements in a leaf's text or starts: an eighth more, so that typing
// reallocates seldom, where the standard containers would double.
template<typename Container>
void MakeRoom(Container &container, std::size_t needed, std::size_t most)
{
    if (needed > container.capacity())
        container.reserve(std::max(needed, std::min(needed + needed / 8, most)));
}

// Moves the elements into an allocation of the given capacity (at least their number).
template<typename Container>
void Refit(Container &container, std::size_t capacity)
{
    Container fitted;
    fitted.reserve(std::max(capacity, container.size()));
    fitted.assign(container.begin(), container.end());
    container.swap(fitted);
}

// Gives back what an erase left unused once that is more than half the size, keeping an
// eighth for the next edits. Without the memory for the smaller copy the room stays: it is
// called once the edit is done, which must not fail for it.
template<typename Container>
void GiveBackRoom(Container &container) noexcept
{
    const std::size_t size = container.size();
    if (container.capacity() > size + size / 2 + 256) {
        try {
            Refit(container, size + size / 8);
        } catch (const std::bad_alloc &) {
        }
    }
}

// The heap a string holds: nothing while its bytes fit in the string itself.
std::size_t HeapOf(const std::string &text)
{
    const char *data = text.data();
    const auto *self = reinterpret_cast<const char *>(&text);
    return data >= self && data < self + sizeof text ? 0 : text.capacity() + 1;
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

// What a thread last looked up in a tree: the leaf, the bytes and breaks before it and up to
// its end (so that a look-up sees whether it is there without reading the leaf), and how many
// of the leaf's breaks come before the byte last looked up. Believed only while `version` is
// the tree's.
struct Visit {
    std::uint64_t version = 0;
    const Node *leaf = nullptr;
    std::size_t start = 0; // the leaf's first byte
    std::size_t end = 0;   // and the byte after its last
    std::size_t breaks = 0;
    std::size_t endBreaks = 0;
    std::size_t line = 0;
};

constinit thread_local Visit g_visit;

// Versions are never reused, by one tree or across trees, so a visit left by a tree that
// changed or died, at whatever address, never matches.
std::atomic<std::uint64_t> g_versions{1};

std::uint64_t NewVersion()
{
    return g_versions.fetch_add(1, std::memory_order_relaxed);
}

// How far the line cache walks forward through a leaf's starts before it searches instead.
constexpr std::size_t kLineSteps = 4;

// The text in leaves of bounded size under a counted B-tree. No leaf ends in a CR while the
// next starts with an LF, so each leaf counts its own breaks.
class BlockTree {
public:
    BlockTree() { clear(); }

    void clear()
    {
        m_root = std::make_unique<Node>(true);
        m_first = m_root.get();
        m_version = NewVersion();
    }

    std::size_t size() const { return m_root->bytes; }
    std::size_t lineCount() const { return m_root->breaks + 1; }

    void append(std::string_view bytes)
    {
        m_version = NewVersion();
        stream(find(size()).leaf, bytes, kLeafBytes);
    }

    // Leaves the text as it was when memory runs out (std::bad_alloc). An edit within one
    // leaf is one splice, which makes its room before it changes anything; any other is made
    // on a copy of the leaves it touches, swapped in after. What follows the edit, joining
    // small leaves, is left undone when it cannot be done.
    void replace(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        m_version = NewVersion();
        // Inside one leaf that keeps room (a key, one match of a Replace All): one splice, no
        // bytes moved twice, and the leaf's neighbours matter only at its edges, when a CR
        // ends up on one side of them and an LF on the other.
        const Place place = find(offset);
        Node *leaf = place.leaf;
        const std::string &text = leaf->text;
        const std::size_t position = offset - place.start;
        const std::size_t bytesAfter = text.size() - length + bytes.size();
        if (position + length <= text.size() && bytesAfter <= kLeafBytes &&
            (bytesAfter > 0 || m_root->leaf)) {
            const char firstAfter = !bytes.empty()         ? bytes.front()
                                    : length < text.size() ? text[length]
                                                           : '\0';
            const char lastAfter = !bytes.empty() ? bytes.back()
                                   : position > 0 ? text[position - 1]
                                                  : '\0';
            const bool splitsAtStart = position == 0 && leaf->previous &&
                                       leaf->previous->text.back() == '\r' && firstAfter == '\n';
            const bool splitsAtEnd = position + length == text.size() && leaf->next &&
                                     lastAfter == '\r' && leaf->next->text.front() == '\n';
            if (!splitsAtStart && !splitsAtEnd) {
                splice(leaf, position, length, bytes);
                tidyIfRoom(leaf);
                return;
            }
        }
        try {
            editThroughCopy(offset, length, bytes);
        } catch (const std::bad_alloc &) {
            m_version = NewVersion();
            throw;
        }
        m_version = NewVersion();
    }

    // The edit in place, for a tree that may be left half-edited when memory runs out.
    void edit(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        erase(offset, length);
        insert(offset, bytes);
        keepCrLfTogether(offset);
        keepCrLfTogether(offset + bytes.size());
        // The leaves an edit can leave small are those at its two ends.
        for (const std::size_t at : {offset == 0 ? 0 : offset - 1, offset, offset + bytes.size()}) {
            if (!m_root->leaf)
                tidy(find(std::min(at, size() - 1)).leaf);
        }
    }

    // The edit on a copy of the leaves from the one holding the byte before it to the one
    // holding the byte after it (all but those it removes whole), so that the copy's ends are
    // bytes the edit keeps; the copy's leaves then take those leaves' places. Only the empty
    // leaves added first, when the copy has more leaves, allocate here, and they go again
    // when that fails.
    void editThroughCopy(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        const Place from = find(offset > 0 ? offset - 1 : 0);
        Node *const last = find(offset + length).leaf;
        BlockTree copy;
        Node *into = nullptr;
        std::size_t skipped = 0;
        std::size_t spanLeaves = 0;
        std::size_t start = from.start;
        for (Node *leaf = from.leaf;; leaf = leaf->next) {
            ++spanLeaves;
            const std::size_t end = start + leaf->text.size();
            if (start >= offset && end <= offset + length) {
                skipped += leaf->text.size();
            } else {
                into = into ? copy.addLeafAfter(into) : copy.m_first;
                into->text = leaf->text;
                into->lineStarts = leaf->lineStarts;
                refresh(into);
            }
            start = end;
            if (leaf == last)
                break;
        }
        copy.edit(offset - from.start, length - skipped, bytes);
        if (from.leaf == m_first && !last->next) {
            std::swap(m_root, copy.m_root);
            std::swap(m_first, copy.m_first);
            return;
        }
        std::size_t copyLeaves = 0;
        for (const Node *leaf = copy.m_first; leaf; leaf = leaf->next)
            ++copyLeaves;
        std::vector<Node *> added;
        try {
            added.reserve(copyLeaves > spanLeaves ? copyLeaves - spanLeaves : 0);
            for (Node *tail = last; spanLeaves + added.size() < copyLeaves;)
                added.push_back(tail = addLeafAfter(tail));
        } catch (const std::bad_alloc &) {
            for (Node *leaf : added)
                removeLeaf(leaf);
            throw;
        }
        // Nothing below allocates but the joining of small leaves, which may stay undone.
        Node *target = from.leaf;
        for (Node *source = copy.m_first; source; source = source->next) {
            target->text.swap(source->text);
            target->lineStarts.swap(source->lineStarts);
            refresh(target);
            target = target->next;
        }
        for (; spanLeaves > copyLeaves; --spanLeaves) {
            Node *spare = target;
            target = target->next;
            removeLeaf(spare);
        }
        for (const std::size_t at : {offset == 0 ? 0 : offset - 1, offset, offset + bytes.size()}) {
            if (!m_root->leaf)
                tidyIfRoom(find(std::min(at, size() - 1)).leaf);
        }
    }

    // tidy(), unless memory runs out for it: a small leaf costs nothing but speed. tidy()
    // changes nothing when it fails.
    void tidyIfRoom(Node *leaf) noexcept
    {
        try {
            tidy(leaf);
        } catch (const std::bad_alloc &) {
        }
    }

    // line < lineCount().
    std::size_t lineStart(std::size_t line) const
    {
        if (line == 0)
            return 0;
        Visit &visit = visitBreak(line - 1);
        const std::size_t index = line - 1 - visit.breaks;
        visit.line = index + 1;
        return visit.start + visit.leaf->lineStarts[index];
    }

    struct LineSpan {
        std::size_t length = 0;
        LineEnd end = LineEnd::None;
    };

    // line < lineCount(). The break that ends a line lies in one leaf, CR LF and all.
    LineSpan lineSpan(std::size_t line) const
    {
        const std::size_t start = lineStart(line);
        if (line == m_root->breaks)
            return {size() - start, LineEnd::None};
        Visit &visit = visitBreak(line);
        const std::size_t index = line - visit.breaks;
        visit.line = index;
        const std::size_t after = visit.leaf->lineStarts[index];
        const std::size_t end = visit.start + after;
        const std::string &text = visit.leaf->text;
        if (text[after - 1] == '\r')
            return {end - 1 - start, LineEnd::Cr};
        if (after >= 2 && text[after - 2] == '\r')
            return {end - 2 - start, LineEnd::CrLf};
        return {end - 1 - start, LineEnd::Lf};
    }

    // offset <= size().
    std::size_t lineOf(std::size_t offset) const
    {
        Visit &visit = visitOffset(offset);
        const auto &starts = visit.leaf->lineStarts;
        const std::size_t within = offset - visit.start;
        std::size_t line = std::min(visit.line, starts.size());
        if (line > 0 && starts[line - 1] > within) {
            line = searchLine(starts, within);
        } else {
            const std::size_t steps = std::min(starts.size(), line + kLineSteps);
            while (line < steps && starts[line] <= within)
                ++line;
            if (line < starts.size() && starts[line] <= within)
                line = searchLine(starts, within);
        }
        visit.line = line;
        return visit.breaks + line;
    }

    // [offset, offset + length) within the text.
    std::string bytes(std::size_t offset, std::size_t length) const
    {
        std::string out;
        appendBytes(out, offset, length);
        return out;
    }

    void appendBytes(std::string &out, std::size_t offset, std::size_t length) const
    {
        if (length == 0)
            return;
        out.reserve(out.size() + length);
        const Visit &visit = visitOffset(offset);
        std::size_t from = offset - visit.start;
        for (const Node *leaf = visit.leaf; length > 0; leaf = leaf->next) {
            const std::size_t count = std::min(length, leaf->text.size() - from);
            out.append(leaf->text, from, count);
            length -= count;
            from = 0;
        }
    }

    void forEachPiece(const std::function<void(std::string_view)> &visit) const
    {
        for (const Node *leaf = m_first; leaf; leaf = leaf->next) {
            if (!leaf->text.empty())
                visit(leaf->text);
        }
    }

    // Joins neighbours that fit in one leaf when either is under half full, and trims every
    // leaf to its bytes: what edits left behind, given back once they can no longer be undone.
    void compact()
    {
        m_version = NewVersion();
        for (Node *leaf = m_first; leaf; leaf = leaf->next) {
            while (Node *next = leaf->next) {
                const std::size_t bytes = leaf->text.size();
                const std::size_t nextBytes = next->text.size();
                if (bytes + nextBytes > kLeafBytes ||
                    (bytes >= kHalfBytes && nextBytes >= kHalfBytes))
                    break;
                splice(leaf, bytes, 0, next->text);
                removeLeaf(next);
            }
            if (leaf->text.capacity() > leaf->text.size() + leaf->text.size() / 16 + 64)
                Refit(leaf->text, leaf->text.size());
            if (leaf->lineStarts.capacity() > leaf->lineStarts.size() + 16)
                Refit(leaf->lineStarts, leaf->lineStarts.size());
        }
    }

    std::size_t heapBytes() const { return heapBytes(*m_root); }

private:
    struct Place {
        Node *leaf = nullptr;
        std::size_t start = 0;  // the leaf's first byte
        std::size_t breaks = 0; // breaks before the leaf
    };

    static std::size_t heapBytes(const Node &node)
    {
        std::size_t bytes = sizeof(Node) + node.children.capacity() * sizeof(node.children[0]) +
                            node.lineStarts.capacity() * sizeof(std::uint32_t) + HeapOf(node.text);
        for (const auto &child : node.children)
            bytes += heapBytes(*child);
        return bytes;
    }

    static std::size_t searchLine(const std::vector<std::uint32_t> &starts, std::size_t within)
    {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), within) -
                                        starts.begin());
    }

    // The leaf where the byte (count &Node::bytes) or the break (&Node::breaks) numbered
    // `wanted` from 0 falls; the last leaf when it is one past the end.
    Place descend(std::size_t wanted, std::size_t Node::*count, std::size_t Place::*reached) const
    {
        Node *node = m_root.get();
        Place place;
        while (!node->leaf) {
            const auto last = node->children.end() - 1;
            auto child = node->children.begin();
            for (; child != last && wanted >= place.*reached + (**child).*count; ++child) {
                place.start += (*child)->bytes;
                place.breaks += (*child)->breaks;
            }
            node = child->get();
        }
        place.leaf = node;
        return place;
    }

    // The leaf that holds the byte at offset; the last leaf for offset == size().
    Place find(std::size_t offset) const { return descend(offset, &Node::bytes, &Place::start); }

    // As descend(), but from this thread's last visit when that was to the same leaf: a look-up
    // near the last one costs a comparison. `first` and `last` are the visit's counts of the
    // same kind before its leaf and up to its end.
    Visit &visit(std::size_t wanted, std::size_t Node::*count, std::size_t Place::*reached,
                 std::size_t Visit::*first, std::size_t Visit::*last) const
    {
        Visit &visit = g_visit;
        if (visit.version == m_version && (wanted - visit.*first < visit.*last - visit.*first ||
                                           (wanted == visit.*last && !visit.leaf->next)))
            return visit;
        const Place place = descend(wanted, count, reached);
        const Node &leaf = *place.leaf;
        visit = {m_version,
                 place.leaf,
                 place.start,
                 place.start + leaf.bytes,
                 place.breaks,
                 place.breaks + leaf.breaks,
                 0};
        return visit;
    }

    Visit &visitOffset(std::size_t offset) const
    {
        return visit(offset, &Node::bytes, &Place::start, &Visit::start, &Visit::end);
    }

    // The leaf where break number `wanted` (from 0) ends.
    Visit &visitBreak(std::size_t wanted) const
    {
        return visit(wanted, &Node::breaks, &Place::breaks, &Visit::breaks, &Visit::endBreaks);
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
    // can change are found again: those ending in the new bytes, and the one at the byte before
    // them, a CR that may have gained or lost its LF. bytes must not lie in this leaf. Runs out
    // of memory (std::bad_alloc) before it changes anything: the room for the text and the new
    // starts is made before the leaf is touched.
    static void splice(Node *leaf, std::size_t position, std::size_t length, std::string_view bytes)
    {
        std::string &text = leaf->text;
        auto &starts = leaf->lineStarts;
        MakeRoom(text, text.size() - length + bytes.size(), kLeafBytes + 1);

        std::size_t first = static_cast<std::size_t>(
            std::upper_bound(starts.begin(), starts.end(), position) - starts.begin());
        const std::size_t last = static_cast<std::size_t>(
            std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(first), starts.end(),
                             position + length) -
            starts.begin());
        const std::size_t kept = starts.size();
        const bool followedByLf =
            position + length < text.size() && text[position + length] == '\n';
        bool crComes = false;
        if (position > 0 && text[position - 1] == '\r') {
            const bool wasBreak = position == text.size() || text[position] != '\n';
            const bool isBreak = bytes.empty() ? !followedByLf : bytes.front() != '\n';
            if (wasBreak && !isBreak)
                --first;
            crComes = isBreak && !wasBreak;
        }
        // The starts of the breaks that end in the new bytes, in order.
        const bool lastCrJoinsLf = followedByLf && !bytes.empty() && bytes.back() == '\r';
        const auto scan = [&](auto found) {
            if (crComes)
                found(position);
            scanBreaks(bytes, 0, bytes.size(), [&](std::size_t start) {
                if (start < bytes.size() || !lastCrJoinsLf)
                    found(position + start);
            });
        };
        if (last == kept) {
            // Straight onto the end, the usual case when loading.
            try {
                scan([&](std::size_t start) {
                    starts.push_back(static_cast<std::uint32_t>(start));
                });
            } catch (const std::bad_alloc &) {
                starts.resize(kept);
                throw;
            }
            starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(first),
                         starts.begin() + static_cast<std::ptrdiff_t>(last));
        } else {
            // Counted first, so that their room is made before anything moves.
            std::size_t count = 0;
            scan([&](std::size_t) { ++count; });
            const std::size_t erased = last - first;
            MakeRoom(starts, kept - erased + count, kLeafBytes + 1);
            if (count > erased)
                starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(last), count - erased,
                              0);
            else
                starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(first + count),
                             starts.begin() + static_cast<std::ptrdiff_t>(last));
            std::size_t at = first;
            if (count > 0)
                scan([&](std::size_t start) { starts[at++] = static_cast<std::uint32_t>(start); });
            if (length != bytes.size()) {
                for (; at < starts.size(); ++at)
                    starts[at] = static_cast<std::uint32_t>(starts[at] - length + bytes.size());
            }
        }
        text.replace(position, length, bytes);
        if (length > bytes.size()) {
            GiveBackRoom(text);
            GiveBackRoom(starts);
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
                splice(leaf, leaf->text.size(), 0, bytes.substr(0, take));
                bytes.remove_prefix(take);
            }
            if (bytes.empty())
                return leaf;
            leaf->lineStarts.shrink_to_fit();
            leaf = addLeafAfter(leaf);
            leaf->text.reserve(std::min(limit + limit / 8, kLeafBytes) + 1);
        }
    }

    void insert(std::size_t offset, std::string_view bytes)
    {
        if (bytes.empty())
            return;
        const Place place = find(offset);
        Node *leaf = place.leaf;
        const std::size_t position = offset - place.start;
        const std::size_t total = leaf->text.size() + bytes.size();
        if (total <= kLeafBytes) {
            splice(leaf, position, 0, bytes);
            return;
        }
        // The leaf's bytes and the new ones, spread evenly over as many leaves as are needed
        // to fill none past kFillBytes: no sliver is left, and each has room for typing.
        const std::size_t count = std::max<std::size_t>(2, (total + kFillBytes - 1) / kFillBytes);
        const std::size_t share = (total + count - 1) / count;
        const std::size_t kept = std::min(position, share);
        const std::string moved = leaf->text.substr(kept, position - kept);
        const std::string tail = leaf->text.substr(position);
        splice(leaf, kept, leaf->text.size() - kept, {});
        stream(stream(stream(leaf, moved, share), bytes, share), tail, share);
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
        if (next->text.size() == 1) {
            removeLeaf(next);
        } else {
            splice(next, 0, 1, {});
            tidy(next); // edits that keep taking its first byte must not wear it down
        }
    }

    // A leaf under kMergeBytes joins the smaller neighbour it fits with, or else takes half
    // of the pair's bytes from a neighbour, so edits cannot leave the text in many small
    // leaves. A CR and an LF on either side of the leaf's own edges end up together.
    void tidy(Node *leaf)
    {
        const std::size_t bytes = leaf->text.size();
        if (bytes >= kMergeBytes || m_root->leaf)
            return;
        Node *previous = leaf->previous;
        Node *next = leaf->next;
        const bool intoPrevious = previous && bytes + previous->text.size() <= kLeafBytes;
        const bool takesNext = next && bytes + next->text.size() <= kLeafBytes;
        if (intoPrevious && (!takesNext || previous->text.size() <= next->text.size())) {
            splice(previous, previous->text.size(), 0, leaf->text);
            removeLeaf(leaf);
        } else if (takesNext) {
            splice(leaf, bytes, 0, next->text);
            removeLeaf(next);
        } else if (next) {
            // Not splitting a CR LF: the pair's boundary must not fall between them.
            std::size_t count = (bytes + next->text.size()) / 2 - bytes;
            if (next->text[count - 1] == '\r' && next->text[count] == '\n')
                ++count;
            splice(leaf, bytes, 0, std::string_view(next->text).substr(0, count));
            splice(next, 0, count, {});
        } else {
            std::size_t from =
                previous->text.size() - ((bytes + previous->text.size()) / 2 - bytes);
            if (previous->text[from - 1] == '\r' && previous->text[from] == '\n')
                --from;
            splice(leaf, 0, 0, std::string_view(previous->text).substr(from));
            splice(previous, from, previous->text.size() - from, {});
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

    // An empty leaf after the given one; splits the inner nodes that grow too wide. Each
    // allocation comes before the links it would make: one that fails leaves the tree whole,
    // at worst with an inner node wider than kMaxChildren.
    Node *addLeafAfter(Node *leaf)
    {
        auto fresh = std::make_unique<Node>(true);
        Node *parent = parentWithRoom(leaf);
        Node *added = fresh.get();
        parent->children.insert(parent->children.begin() + indexIn(parent, leaf) + 1,
                                std::move(fresh));
        added->parent = parent;
        added->previous = leaf;
        added->next = leaf->next;
        if (leaf->next)
            leaf->next->previous = added;
        leaf->next = added;

        while (parent->children.size() > kMaxChildren) {
            auto sibling = std::make_unique<Node>(false);
            sibling->children.reserve(parent->children.size() - kMaxChildren / 2);
            Node *grandparent = parentWithRoom(parent);
            const auto half = parent->children.begin() + kMaxChildren / 2;
            std::move(half, parent->children.end(), std::back_inserter(sibling->children));
            parent->children.erase(half, parent->children.end());
            for (const auto &child : sibling->children)
                child->parent = sibling.get();
            sum(parent);
            sum(sibling.get());
            sibling->parent = grandparent;
            grandparent->children.insert(grandparent->children.begin() +
                                             indexIn(grandparent, parent) + 1,
                                         std::move(sibling));
            sum(grandparent);
            parent = grandparent;
        }
        return added;
    }

    // The node's parent, with room for one more child; a new root above the node when it has
    // no parent. Leaves the tree as it was when memory runs out.
    Node *parentWithRoom(Node *node)
    {
        if (!node->parent)
            growRoot();
        try {
            node->parent->children.reserve(node->parent->children.size() + 1);
        } catch (const std::bad_alloc &) {
            dropSingleRoots();
            throw;
        }
        return node->parent;
    }

    // Puts a new root above the root.
    void growRoot()
    {
        auto root = std::make_unique<Node>(false);
        root->children.push_back(std::move(m_root));
        root->children.front()->parent = root.get();
        m_root = std::move(root);
        sum(m_root.get());
    }

    // Takes away roots with one child.
    void dropSingleRoots() noexcept
    {
        while (!m_root->leaf && m_root->children.size() == 1) {
            std::unique_ptr<Node> child = std::move(m_root->children.front());
            child->parent = nullptr;
            m_root = std::move(child);
        }
    }

    // Takes a leaf out of the tree (never the only one); never fails. An inner node it leaves with
    // fewer than kMinChildren children joins a neighbour they fit in, so the tree stays as shallow
    // as its leaves need after many of them went.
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
        Node *parent = leaf->parent;
        parent->children.erase(parent->children.begin() +
                               static_cast<std::ptrdiff_t>(indexIn(parent, leaf)));
        while (parent != m_root.get()) {
            Node *grandparent = parent->parent;
            auto &siblings = grandparent->children;
            const std::size_t index = indexIn(grandparent, parent);
            if (!parent->children.empty()) {
                if (parent->children.size() >= kMinChildren)
                    break;
                const bool before = index > 0;
                if (!before && index + 1 == siblings.size())
                    break;
                Node *sibling = siblings[before ? index - 1 : index + 1].get();
                if (sibling->children.size() + parent->children.size() > kMaxChildren)
                    break;
                auto &into = sibling->children;
                // Joining is left undone without the room for it, so that this never fails.
                try {
                    into.reserve(into.size() + parent->children.size());
                } catch (const std::bad_alloc &) {
                    break;
                }
                for (const auto &child : parent->children)
                    child->parent = sibling;
                std::move(parent->children.begin(), parent->children.end(),
                          std::inserter(into, before ? into.end() : into.begin()));
                sum(sibling);
            }
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
            parent = grandparent;
        }
        dropSingleRoots();
    }

    std::unique_ptr<Node> m_root;
    Node *m_first = nullptr;
    std::uint64_t m_version = 0;
};

// One undo step's edits, in the order they were made. Each is packed into `packed`: its
// offset's difference from the previous edit's (zigzag, in 7-bit groups), its removed and
// inserted lengths (each doubled, plus one when the bytes repeat those of the last edit
// stored there and are not stored again), then the bytes. Runs of kOwnRunBytes or more (a
// paste, a whole span replaced) have strings of their own instead, in order: one string
// for every big run is what the allocator reuses from one such edit to the next, where
// packing them would ask the system for fresh pages every time.
struct Step {
    std::string packed;
    std::vector<std::string> runs;
    std::size_t edits = 0;
    // The few edits with a mark (TextBuffer::replaceMarked()): their index and mark.
    std::vector<std::pair<std::size_t, std::uint8_t>> marks;
};

constexpr std::size_t kOwnRunBytes = 4096;

struct Edit {
    std::size_t offset = 0;
    std::string_view removed;
    std::string_view inserted;
    std::uint8_t mark = 0;
};

void PutNumber(std::string &out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

std::uint64_t TakeNumber(std::string_view data, std::size_t &at)
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(data[at++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

// Writes edits into the open step; knows where the last bytes it packed are.
class StepWriter {
public:
    void start() { *this = {}; }

    // Adds the edit replacing [offset, offset + length) with bytes, reading the removed
    // bytes from the tree before the edit is applied.
    void add(Step &step, const BlockTree &tree, std::size_t offset, std::size_t length,
             std::string_view bytes)
    {
        std::string &packed = step.packed;
        const auto delta = static_cast<std::int64_t>(offset - m_offset);
        PutNumber(packed,
                  static_cast<std::uint64_t>(delta) << 1 ^ static_cast<std::uint64_t>(delta >> 63));
        m_offset = offset;
        const std::string_view stored(packed);
        std::string removed;
        const bool removedLengthRepeats = length == m_removed.length && length < kOwnRunBytes;
        if (removedLengthRepeats)
            tree.appendBytes(removed, offset, length);
        const bool sameRemoved =
            removedLengthRepeats && stored.substr(m_removed.at, length) == removed;
        const bool sameInserted = bytes.size() == m_inserted.length &&
                                  bytes.size() < kOwnRunBytes &&
                                  stored.substr(m_inserted.at, bytes.size()) == bytes;
        PutNumber(packed, length << 1 | (sameRemoved ? 1 : 0));
        PutNumber(packed, bytes.size() << 1 | (sameInserted ? 1 : 0));
        if (length >= kOwnRunBytes) {
            step.runs.emplace_back();
            tree.appendBytes(step.runs.back(), offset, length);
        } else if (!sameRemoved) {
            m_removed = {packed.size(), length};
            if (removedLengthRepeats)
                packed.append(removed);
            else
                tree.appendBytes(packed, offset, length);
        }
        if (bytes.size() >= kOwnRunBytes) {
            step.runs.emplace_back(bytes);
        } else if (!sameInserted) {
            m_inserted = {packed.size(), bytes.size()};
            packed.append(bytes);
        }
    }

private:
    struct Stored {
        std::size_t at = 0;
        std::size_t length = static_cast<std::size_t>(-1);
    };

    std::size_t m_offset = 0;
    Stored m_removed;
    Stored m_inserted;
};

std::vector<Edit> Unpack(const Step &step)
{
    std::vector<Edit> edits;
    const std::string_view data(step.packed);
    std::size_t at = 0;
    auto run = step.runs.begin();
    std::string_view lastRemoved;
    std::string_view lastInserted;
    // One removed or inserted run: its own string, the last one packed, or the next bytes.
    auto take = [&](std::uint64_t number, std::string_view &last) {
        const auto length = static_cast<std::size_t>(number >> 1);
        if (length >= kOwnRunBytes)
            return std::string_view(*run++);
        if ((number & 1) == 0) {
            last = data.substr(at, length);
            at += length;
        }
        return last;
    };
    Edit edit;
    while (at < data.size()) {
        const std::uint64_t zigzag = TakeNumber(data, at);
        edit.offset += static_cast<std::size_t>((zigzag >> 1) ^ (0 - (zigzag & 1)));
        const std::uint64_t removed = TakeNumber(data, at);
        const std::uint64_t inserted = TakeNumber(data, at);
        edit.removed = take(removed, lastRemoved);
        edit.inserted = take(inserted, lastInserted);
        edits.push_back(edit);
    }
    for (const auto &[index, mark] : step.marks)
        edits[index].mark = mark;
    return edits;
}

constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

bool holdsBreak(std::string_view bytes)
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
    StepWriter writer;           // writes the last step while it is open
    std::vector<std::function<void(const TextChange &)>> listeners;

    void apply(std::size_t offset, std::size_t length, std::string_view bytes, std::uint8_t mark)
    {
        storage.replace(offset, length, bytes);
        tell({offset, length, bytes, mark});
    }

    void tell(const TextChange &change) const
    {
        for (const auto &listener : listeners)
            listener(change);
    }

    // Applies a new edit, recorded in the last step or in a new one. What can run out of
    // memory comes first (the edit's record, room for a new step, the text's change), and a
    // failure takes the record back, so that it leaves the text and the history as they were.
    void record(std::size_t offset, std::size_t length, std::string_view bytes, bool joinLast,
                std::uint8_t mark)
    {
        const StepWriter writerBefore = writer;
        Step fresh;
        Step &step = joinLast ? steps.back() : fresh;
        const std::size_t packedBefore = step.packed.size();
        const std::size_t runsBefore = step.runs.size();
        const std::size_t marksBefore = step.marks.size();
        try {
            if (!joinLast) {
                if (steps.capacity() <= done)
                    steps.reserve(std::max(done + 1, 2 * steps.capacity()));
                writer.start();
            }
            if (mark != 0)
                step.marks.emplace_back(step.edits, mark);
            writer.add(step, storage, offset, length, bytes);
            storage.replace(offset, length, bytes);
        } catch (const std::bad_alloc &) {
            writer = writerBefore;
            step.packed.resize(packedBefore);
            step.runs.resize(runsBefore);
            step.marks.resize(marksBefore);
            throw;
        }
        ++step.edits;
        if (!joinLast) {
            steps.resize(done);
            if (savePoint != kNoStep && savePoint > done)
                savePoint = kNoStep;
            if (!steps.empty())
                GiveBackRoom(steps.back().packed);
            steps.push_back(std::move(fresh));
            ++done;
        }
        tell({offset, length, bytes, mark});
    }

    void edit(std::size_t offset, std::size_t length, std::string_view bytes, bool typing,
              std::uint8_t mark = 0)
    {
        offset = std::min(offset, storage.size());
        length = std::min(length, storage.size() - offset);
        if (length == 0 && bytes.empty())
            return;
        // The flags change only once the edit is made.
        if (joinsNext && done == steps.size() && done > 0) {
            record(offset, length, bytes, true, mark);
            joinsNext = false;
            typingOpen = false;
            return;
        }
        if (groupDepth > 0) {
            record(offset, length, bytes, groupStepOpen, mark);
            joinsNext = false;
            groupStepOpen = true;
            typingOpen = false;
            return;
        }
        const bool continues = offset == typingCaret || offset + length == typingCaret;
        const bool sameLine = !holdsBreak(bytes) && !holdsBreak(storage.bytes(offset, length));
        const bool join = typing && typingOpen && continues && sameLine;
        record(offset, length, bytes, join, mark);
        joinsNext = false;
        typingOpen = typing && sameLine;
        typingCaret = offset + bytes.size();
    }

    // Ends the open step, whose string grew by doubling while it was written.
    void closeSteps()
    {
        groupStepOpen = false;
        typingOpen = false;
        joinsNext = false;
        if (!steps.empty())
            GiveBackRoom(steps.back().packed);
    }

    std::size_t historyBytes() const
    {
        std::size_t bytes = steps.capacity() * sizeof(Step);
        for (const Step &step : steps) {
            bytes += HeapOf(step.packed) + step.runs.capacity() * sizeof(std::string);
            for (const std::string &run : step.runs)
                bytes += HeapOf(run);
        }
        return bytes;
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

// The look-ups read the tree's size themselves: size() and lineCount() are not inlined here,
// and the call shows in a look-up that misses the last visit (20 ns at 1 MB).
std::size_t TextBuffer::lineStart(std::size_t line) const
{
    const BlockTree &storage = m_impl->storage;
    return storage.lineStart(std::min(line, storage.lineCount() - 1));
}

std::size_t TextBuffer::lineLength(std::size_t line) const
{
    const BlockTree &storage = m_impl->storage;
    return storage.lineSpan(std::min(line, storage.lineCount() - 1)).length;
}

LineEnd TextBuffer::lineEnd(std::size_t line) const
{
    const BlockTree &storage = m_impl->storage;
    return storage.lineSpan(std::min(line, storage.lineCount() - 1)).end;
}

std::size_t TextBuffer::lineOf(std::size_t offset) const
{
    const BlockTree &storage = m_impl->storage;
    return storage.lineOf(std::min(offset, storage.size()));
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
void widenToCover(TextBuffer::Range &range, bool &any, std::size_t offset, std::size_t removed,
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
    // The listeners see the history as it is after the step.
    const std::vector<Edit> edits = Unpack(m_impl->steps[m_impl->done - 1]);
    --m_impl->done;
    bool any = false;
    std::size_t undone = 0;
    try {
        for (; undone < edits.size(); ++undone) {
            const Edit &edit = edits[edits.size() - 1 - undone];
            m_impl->apply(edit.offset, edit.inserted.size(), edit.removed, edit.mark);
            widenToCover(range, any, edit.offset, edit.inserted.size(), edit.removed.size());
        }
    } catch (const std::bad_alloc &) {
        // Out of memory: the step's edits undone so far are done again (with about the memory
        // their undoing gave back), so that the text stays what the history says.
        while (undone > 0) {
            const Edit &edit = edits[edits.size() - undone--];
            m_impl->apply(edit.offset, edit.removed.size(), edit.inserted, edit.mark);
        }
        ++m_impl->done;
        throw;
    }
    return range;
}

TextBuffer::Range TextBuffer::redo()
{
    Range range;
    m_impl->closeSteps();
    if (!canRedo())
        return range;
    const std::vector<Edit> edits = Unpack(m_impl->steps[m_impl->done]);
    ++m_impl->done;
    bool any = false;
    std::size_t redone = 0;
    try {
        for (; redone < edits.size(); ++redone) {
            const Edit &edit = edits[redone];
            m_impl->apply(edit.offset, edit.removed.size(), edit.inserted, edit.mark);
            widenToCover(range, any, edit.offset, edit.removed.size(), edit.inserted.size());
        }
    } catch (const std::bad_alloc &) {
        // As in undo(), the other way.
        while (redone > 0) {
            const Edit &edit = edits[--redone];
            m_impl->apply(edit.offset, edit.inserted.size(), edit.removed, edit.mark);
        }
        --m_impl->done;
        throw;
    }
    return range;
}

void TextBuffer::takeBackLastStep()
{
    if (!canUndo())
        return;
    undo();
    m_impl->steps.resize(m_impl->done);
    if (m_impl->savePoint != kNoStep && m_impl->savePoint > m_impl->done)
        m_impl->savePoint = kNoStep;
}

void TextBuffer::clearHistory()
{
    const bool modified = isModified();
    std::vector<Step>().swap(m_impl->steps);
    m_impl->done = 0;
    m_impl->savePoint = modified ? kNoStep : 0;
    m_impl->closeSteps();
    m_impl->storage.compact();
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

std::size_t TextBuffer::heapBytes() const
{
    return m_impl->storage.heapBytes() + m_impl->historyBytes();
}

std::size_t TextBuffer::historyBytes() const
{
    return m_impl->historyBytes();
}

} // namespace tagwright
