#include "mainwindow/menus.h"

#include "platform/block_text.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tagwright {

namespace {

using enum MenuRowKind;

constexpr MenuRow kRows[] = {
    {Menu, "mnufile", "&File", "", {}, ""},
    {Item, "mnuNew", "&New", "Ctrl+N", Command::New, "mnufile"},
    {Item, "mnuOpen", "&Open", "Ctrl+O", Command::Open, "mnufile"},
    {Item, "mnuSave1", "&Save", "Ctrl+S", Command::Save, "mnufile"},
    {Item, "mnuSave", "Save &As", "", Command::SaveAs, "mnufile"},
    {Separator, "mnuSep1", "", "", {}, "mnufile"},
    {Item, "mnuPrint", "&Print", "", Command::Print, "mnufile"},
    {Separator, "mnuSep4", "", "", {}, "mnufile"},
    {Item, "mnuExit", "E&xit", "", Command::Exit, "mnufile"},

    {Menu, "mnuEdit", "&Edit", "", {}, ""},
    {Item, "mnuCut", "&Cut", "Ctrl+X", Command::Cut, "mnuEdit"},
    {Item, "mnuCopy", "&Copy", "Ctrl+C", Command::Copy, "mnuEdit"},
    {Item, "mnuPaste", "&Paste", "Ctrl+V", Command::Paste, "mnuEdit"},

    {Menu, "mnuFormatting", "Form&atting", "", {}, ""},
    {Item, "mnuTemplate", "&Default Template", "", Command::Template, "mnuFormatting"},
    {Item, "mnuEmbed", "&Embedding", "", Command::Embedding, "mnuFormatting"},
    {Item, "mnuForm", "&Form", "", Command::Form, "mnuFormatting"},

    {Menu, "mnuDoc", "&Document", "", {}, ""},
    {Item, "mnuBGColor", "&Body and Text Colors", "", Command::BodyColors, "mnuDoc"},

    {Menu, "mnuWindow", "&Window", "", {}, ""},
    {Menu, "mnuFontOptions", "Fon&t Options", "", {}, "mnuWindow"},
    {Item, "mnuFont", "&Font", "Ctrl+F", Command::Font, "mnuFontOptions"},
    {Item, "mnuTextColor", "T&ext Color", "", Command::TextColor, "mnuFontOptions"},
    {Item, "mnuFontBackground", "Text &Background", "", Command::TextBackground, "mnuFontOptions"},
    {CheckItem, "mnuLinks", "Show &Links", "", Command::ShowLinks, "mnuWindow"},
    {CheckItem, "mnuShowHeadings", "S&how Headings", "", Command::ShowHeadings, "mnuWindow"},
    {CheckItem, "mnuShowFormat", "Sho&w Formatting", "", Command::ShowFormatting, "mnuWindow"},
};

} // namespace

std::span<const MenuRow> mainMenuRows()
{
    return kRows;
}

MenuItems buildMenus(QMenuBar &menuBar)
{
    MenuItems items{};
    QHash<QString, QMenu *> menus;
    for (const MenuRow &row : kRows) {
        const QString name = fromUtf8Exact(row.name);
        QMenu *parent = row.parent.empty() ? nullptr : menus.value(fromUtf8Exact(row.parent));
        if (row.kind == Menu) {
            QMenu *menu = parent ? parent->addMenu(fromUtf8Exact(row.caption))
                                 : menuBar.addMenu(fromUtf8Exact(row.caption));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name + QLatin1String("Action"));
            menus.insert(name, menu);
            continue;
        }
        QAction *action = row.kind == Separator ? parent->addSeparator()
                                                : parent->addAction(fromUtf8Exact(row.caption));
        action->setObjectName(name);
        action->setCheckable(row.kind == CheckItem);
        if (!row.shortcut.empty())
            action->setShortcut(QKeySequence(fromUtf8Exact(row.shortcut)));
        if (row.command)
            items.at(static_cast<std::size_t>(*row.command)) = action;
    }
    return items;
}

} // namespace tagwright
