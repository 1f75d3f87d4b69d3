// SPDX-License-Identifier: GPL-3.0-or-later
// Random key presses on the editing widget, on whichever platform QT_QPA_PLATFORM names: on a
// virtual X server they meet the platform's own key bindings (Ctrl+K, Ctrl+U and the rest).
// After every key the caret stands on a character, never inside a line break; undoing every
// step gives back the document byte for byte, and redoing them all gives back what the keys
// made.

#include "fuzz/fuzz_check.h"
#include "platform/text_view.h"

#include <QApplication>
#include <QKeyEvent>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace tagwright {

namespace {

// What a document is made of: every kind of line break, characters of one to four bytes, the
// Unicode separators that are no breaks here, tabs and markup.
constexpr std::string_view kFragments[] = {
    "\r\n",         "\n",           "\r",           "a",           " ",
    "word",         "\t",           "<B>",          "caf\xC3\xA9", "\xF0\x9F\x98\x80",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE4\xB8\xAD",
};

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

constexpr Key kKeys[] = {
    {Qt::Key_Left, kNone, ""},
    {Qt::Key_Right, kNone, ""},
    {Qt::Key_Up, kNone, ""},
    {Qt::Key_Down, kNone, ""},
    {Qt::Key_Left, kShift, ""},
    {Qt::Key_Right, kShift, ""},
    {Qt::Key_Left, kCtrl, ""},
    {Qt::Key_Right, kCtrlShift, ""},
    {Qt::Key_Home, kNone, ""},
    {Qt::Key_End, kShift, ""},
    {Qt::Key_Home, kCtrl, ""},
    {Qt::Key_End, kCtrl, ""},
    {Qt::Key_PageDown, kShift, ""},
    {Qt::Key_PageUp, kNone, ""},
    {Qt::Key_Backspace, kNone, ""},
    {Qt::Key_Delete, kNone, ""},
    {Qt::Key_Backspace, kCtrl, ""},
    {Qt::Key_Delete, kCtrl, ""},
    {Qt::Key_K, kCtrl, ""},
    {Qt::Key_U, kCtrl, ""},
    {Qt::Key_Return, kNone, "\r"},
    {Qt::Key_Tab, kNone, "\t"},
    {Qt::Key_Insert, kNone, ""},
    {Qt::Key_A, kNone, "a"},
    {Qt::Key_Space, kNone, " "},
    {Qt::Key_Eacute, kNone, "\xC3\xA9"},
    {Qt::Key_unknown, kNone, "\xE2\x82\xAC"},
    {Qt::Key_A, kCtrl, ""},
    {Qt::Key_X, kCtrl, ""},
    {Qt::Key_C, kCtrl, ""},
    {Qt::Key_V, kCtrl, ""},
    {Qt::Key_Z, kCtrl, ""},
    {Qt::Key_Z, kCtrlShift, ""},
    {Qt::Key_Y, kCtrl, ""},
};

void press(TextView &view, const Key &key)
{
    const QString text = QString::fromUtf8(key.text);
    QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers, text);
    QApplication::sendEvent(&view, &down);
    QKeyEvent up(QEvent::KeyRelease, key.key, key.modifiers, text);
    QApplication::sendEvent(&view, &up);
}

bool isUndoOrRedo(const Key &key)
{
    return (key.key == Qt::Key_Z || key.key == Qt::Key_Y) &&
           key.modifiers.testFlag(Qt::ControlModifier);
}

bool onACharacter(const TextBuffer &buffer, std::size_t offset)
{
    if (offset > buffer.size())
        return false;
    if (offset == 0 || offset == buffer.size())
        return true;
    const std::string around = buffer.bytes(offset - 1, 2);
    const bool continuation = (static_cast<unsigned char>(around[1]) & 0xC0) == 0x80;
    return !continuation && around != "\r\n";
}

} // namespace

} // namespace tagwright

using namespace tagwright;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run, and still reachable when it ends.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string document;
    for (auto pieces = input.ConsumeIntegralInRange<int>(0, 40); pieces > 0; --pieces) {
        document +=
            kFragments[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kFragments) - 1)];
    }

    // One window for the whole run: making and showing one per input would take most of the
    // time. A new buffer brings its own empty history.
    static TextView &view = *[] {
        auto *shown = new TextView;
        shown->resize(200, 120);
        shown->show();
        return shown;
    }();
    view.setBuffer(std::make_unique<TextBuffer>(document), TextEncoding::Utf8);
    view.setOverwriteMode(false);
    // Where redoing everything ends: the text after the last key that edited it, since
    // undoing and redoing keep what can be redone and an edit drops it (even one that put
    // back the same bytes).
    std::string made = document;
    while (input.remaining_bytes() > 0) {
        const Key &key = kKeys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
        press(view, key);
        FUZZ_CHECK(onACharacter(view.document().buffer(), view.caret()));
        FUZZ_CHECK(onACharacter(view.document().buffer(), view.anchor()));
        if (!isUndoOrRedo(key) && !view.document().buffer().canRedo())
            made = view.document().buffer().bytes(0, view.document().buffer().size());
    }

    while (view.document().buffer().canUndo())
        view.undo();
    if (view.document().buffer().bytes(0, view.document().buffer().size()) != document) {
        std::fprintf(
            stderr, "document %s\nafter undoing %s\n", escaped(document).c_str(),
            escaped(view.document().buffer().bytes(0, view.document().buffer().size())).c_str());
    }
    FUZZ_CHECK(view.document().buffer().bytes(0, view.document().buffer().size()) == document);
    FUZZ_CHECK(!view.document().isModified());
    while (view.document().buffer().canRedo())
        view.redo();
    FUZZ_CHECK(view.document().buffer().bytes(0, view.document().buffer().size()) == made);
    return 0;
}
