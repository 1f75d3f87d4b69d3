#pragma once

#include <string>
#include <string_view>

namespace tagwright {

// The system's text clipboard: clear it, put a text on it, read its text.
class Clipboard {
public:
    Clipboard() = default;
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;
    virtual ~Clipboard() = default;

    virtual void clear() = 0;
    virtual void setText(std::string_view utf8) = 0;
    // The clipboard's text; empty when it holds no text at all.
    virtual std::string text() const = 0;
};

// A clipboard that lives in memory: for tests and for running without a window system.
class MemoryClipboard final : public Clipboard {
public:
    void clear() override;
    void setText(std::string_view utf8) override;
    std::string text() const override;

    // False after clear() until a text is put on it again.
    bool holdsText() const { return m_holdsText; }

private:
    std::string m_text;
    bool m_holdsText = false;
};

} // namespace tagwright
