// SPDX-License-Identifier: GPL-3.0-or-later
// The text view's help with typing HTML: closing tags, completing names and marking a tag's
// or bracket's partner. What it reads of the markup comes from core/html_tags.h, whose reads
// are bounded, so none of this grows with the document; a key that brings no help costs a
// look at the byte typed.
#include "platform/text_view.h"

#include "core/html_elements.h"
#include "core/html_names.h"

#include "platform/completion_list.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tagwright {

namespace {

// Helps with a byte that already stands before the caret: it may finish an end tag, add one, or
// open a list of names. While the list is open, followCompletion() narrows it by the bytes between
// its start and the caret, takeCompletionKey() handles its keys, and acceptCompletion() or
// hideCompletion() ends it. What is inserted goes into the document as an undo step of its own.
// Separately, matchedRange() finds the partner of the markup at the caret, for both the jump to it
// and the frame painted round it.
bool isNameCharacter(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_';
}

// With lowerCase set the name keeps the spelling of its table; otherwise only ASCII a to z are
// raised, so "h1" becomes "H1".
std::string inCase(std::string_view name, bool lowerCase)
{
    std::string cased(name);
    if (!lowerCase) {
        std::transform(cased.begin(), cased.end(), cased.begin(), [](char c) {
            return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        });
    }
    return cased;
}

} // namespace

void TextView::setCompletesNames(bool completes)
{
    m_completesNames = completes;
    // followCompletion() does not look at this setting, so a list already open has to be closed
    // here.
    if (!completes)
        hideCompletion();
}

// The caret is counted in the text after the insertion: `offset` leaves it before the added text,
// `offset + text.size()` behind it.
void TextView::addTypingHelp(std::size_t offset, std::string_view text, std::size_t caret)
{
    // Its own step, so that one undo takes back what was added and leaves what was typed.
    m_document->breakTyping();
    m_document->replace(offset, offset, text);
    placeCaretAfterEdit(caret);
}

void TextView::helpAfterTyping(std::string_view typed)
{
    // A paste, or a character of several bytes, brings no help and ends a list that is open.
    if (typed.size() != 1) {
        hideCompletion();
        return;
    }
    const char c = typed.front();
    const std::size_t caret = m_selection.caret;
    // This comes before the branches below, as the last of them offers a list only when none is
    // visible: typing '&' can so replace a list of elements.
    if (m_completion->isVisible() && !isNameCharacter(c))
        hideCompletion();
    // In "<p>a</" the caret is at 6 and the '<' at 4; the search for the open element ends there,
    // "p>" is added and the caret goes to 8.
    if (c == '/' && m_closesTags && caret >= 2 && buffer().bytes(caret - 2, 1) == "<") {
        if (const std::optional<std::string> open = openElementBefore(buffer(), caret - 2)) {
            const std::string closing = *open + '>';
            addTypingHelp(caret, closing, caret + closing.size());
        }
    } else if (c == '>' && m_insertsEndTags && caret >= 2) {
        // Asked just before the '>', where the tag is still open. A tag ending in "/>" and a void
        // element get no end tag. After "<b>" the caret stays at 3, between the two tags.
        const MarkupContext context = markupContextAt(buffer(), caret - 1);
        if (context.place == MarkupPlace::StartTag && !context.element.empty() &&
            buffer().bytes(caret - 2, 1) != "/" && !isVoidElement(context.element))
            addTypingHelp(caret, "</" + context.element + '>', caret);
    } else if (m_completesNames && !m_completion->isVisible() &&
               (c == '<' || c == '&' || c == ' ')) {
        offerCompletion(c, caret);
    }
}

void TextView::offerCompletion(char typed, std::size_t caret)
{
    using Kind = CompletionList::Kind;
    std::vector<std::string> names;
    Kind kind = Kind::Element;
    if (typed == ' ') {
        // Every space typed comes here: the cheap look first.
        if (!mayBeInTag(buffer(), caret))
            return;
        const MarkupContext context = markupContextAt(buffer(), caret);
        if (context.place != MarkupPlace::StartTag || context.element.empty())
            return;
        kind = Kind::Attribute;
        const bool lowerCase = tagsAreLowerCase(buffer(), context.tagStart);
        for (std::string_view name : attributesOf(context.element))
            names.push_back(inCase(name, lowerCase));
    } else {
        // The place is asked for before the typed '<' or '&', which would otherwise count as the
        // start of markup itself.
        const MarkupPlace place = markupContextAt(buffer(), caret - 1).place;
        if (typed == '<' && place == MarkupPlace::Text) {
            const bool lowerCase = tagsAreLowerCase(buffer(), caret - 1);
            for (const HtmlElement &element : htmlElements())
                names.push_back(inCase(element.name, lowerCase));
        } else if (typed == '&' &&
                   (place == MarkupPlace::Text || place == MarkupPlace::AttributeValue)) {
            kind = Kind::Entity;
            // Entity names differ by case (eacute and Eacute are two characters), so they are
            // offered as they stand.
            for (std::string_view name : htmlEntities())
                names.emplace_back(name);
        } else {
            return;
        }
    }
    m_completion->offer(kind, std::move(names), caret);
    // Nothing is typed of the name yet, hence the empty prefix; the list stays hidden if narrow()
    // refuses it.
    if (m_completion->narrow({})) {
        m_completion->move(viewport()->mapToGlobal(cursorRect().bottomLeft()));
        m_completion->show();
    }
}

void TextView::followCompletion()
{
    if (!m_completion->isVisible())
        return;
    const std::size_t start = m_completion->start();
    const std::size_t caret = m_selection.caret;
    // The caret is compared with the start first, because the unsigned difference would wrap. The
    // limit of 64 bytes bounds what is read below.
    if (caret < start || hasSelection() || caret - start > 64) {
        hideCompletion();
        return;
    }
    // Read afresh from the buffer each time, so deleting widens the choice again just as typing
    // narrows it.
    const std::string prefix = buffer().bytes(start, caret - start);
    if (!std::all_of(prefix.begin(), prefix.end(), isNameCharacter) ||
        !m_completion->narrow(prefix))
        hideCompletion();
}

bool TextView::takeCompletionKey(QKeyEvent *event)
{
    if (!m_completion->isVisible())
        return false;
    // The keypad's Enter and arrows carry this modifier and count as plain keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_completion->step(event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_Tab:
        acceptCompletion();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes only an entry chosen with the arrows; otherwise it breaks the line.
        if (!m_completion->chosen()) {
            hideCompletion();
            return false;
        }
        acceptCompletion();
        return true;
    case Qt::Key_Escape:
        hideCompletion();
        return true;
    default:
        return false;
    }
}

void TextView::acceptCompletion()
{
    const std::size_t start = m_completion->start();
    // Keeps the replaced range from running backwards if the caret stands before the list's start.
    const std::size_t caret = std::max(m_selection.caret, start);
    std::string text = m_completion->currentName();
    std::size_t after = start + text.size();
    // For "href" accepted at 3 the text becomes href="" and the caret goes to 3 + 4 + 2 = 9.
    if (m_completion->kind() == CompletionList::Kind::Attribute) {
        text += "=\"\"";
        after += 2; // between the quotes
    } else if (m_completion->kind() == CompletionList::Kind::Entity) {
        text += ';';
        after += 1;
    }
    hideCompletion();
    if (isReadOnly())
        return;
    m_document->breakTyping();
    m_document->replace(start, caret, text);
    placeCaretAfterEdit(after);
}

void TextView::hideCompletion()
{
    if (m_completion->isVisible())
        m_completion->hide();
}

std::optional<MarkupRange> TextView::matchedRange() const
{
    const std::size_t caret = m_selection.caret;
    // The answer is kept until the caret or the change count differs; "no partner" is kept too, so
    // repeated painting does not search again.
    if (!m_match || m_match->caret != caret || m_match->changeCount != m_changeCount)
        m_match = Match{caret, m_changeCount, partnerAt(buffer(), caret)};
    return m_match->partner;
}

bool TextView::goToMatch()
{
    const std::optional<MarkupRange> partner = matchedRange();
    if (!partner)
        return false;
    select(partner->start, partner->start);
    return true;
}

void TextView::markMatch(QPainter &painter, const Paragraph &paragraph, QPointF origin) const
{
    const std::optional<MarkupRange> match = matchedRange();
    if (!match || match->end <= paragraph.start || match->start > paragraph.end())
        return;
    // Cut to this paragraph, so that a match across several paragraphs is framed piece by piece as
    // each is painted.
    const int from = paragraph.positionOf(std::max(match->start, paragraph.start));
    const int to = paragraph.positionOf(std::min(match->end, paragraph.end()));
    // A frame, which leaves the characters' own colours as they are.
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    for (int row = paragraph.rowOf(from); row <= paragraph.rowOf(to); ++row) {
        const QTextLine line = paragraph.layout.lineAt(row);
        if (!line.isValid())
            continue;
        const qreal left = line.cursorToX(std::max(from, line.textStart()));
        const qreal right = line.cursorToX(std::min(to, line.textStart() + line.textLength()));
        // In right-to-left text the end lies left of the start, hence the minimum and the absolute
        // width.
        painter.drawRect(QRectF(origin.x() + std::min(left, right), origin.y() + line.y(),
                                std::abs(right - left), line.height() - 1));
    }
    painter.restore();
}

} // namespace tagwright
