#pragma once

namespace tagwright {

// What the main window's menu items and toolbar images run.
enum class Command {
    None,
    New,
    Open,
    Save,
    SaveAs,
    Print,
    Exit,
    Cut,
    Copy,
    Paste,
    Template,
    Embedding,
    Form,
    BodyColors,
    Font,
    TextColor,
    TextBackground,
    ShowLinks,
    ShowHeadings,
    ShowFormatting,
    Count
};

} // namespace tagwright
