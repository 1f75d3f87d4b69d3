#include "mainwindow/menus.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tagwright {

namespace {

using enum MenuRowKind;

constexpr MenuRow kRows[] = {
    {Menu, "mnufile", "&File", "", Command::None, ""},
    {Item, "mnuNew", "&New", "Ctrl+N", Command::New, "mnufile"},
    {Item, "mnuOpen", "&Open", "Ctrl+O", Command::Open, "mnufile"},
    {Item, "mnuSave1", "&Save", "Ctrl+S", Command::Save, "mnufile"},
    {Item, "mnuSave", "Save &As", "", Command::SaveAs, "mnufile"},
    {Separator, "mnuSep1", "", "", Command::None, "mnufile"},
    {Item, "mnuPrint", "&Print", "", Command::Print, "mnufile"},
    {Separator, "mnuSep4", "", "", Command::None, "mnufile"},
    {Item, "mnuExit", "E&xit", "", Command::Exit, "mnufile"},

    {Menu, "mnuEdit", "&Edit", "", Command::None, ""},
    {Item, "mnuCut", "&Cut", "Ctrl+X", Command::Cut, "mnuEdit"},
    {Item, "mnuCopy", "&Copy", "Ctrl+C", Command::Copy, "mnuEdit"},
    {Item, "mnuPaste", "&Paste", "Ctrl+V", Command::Paste, "mnuEdit"},

    {Menu, "mnuFormatting", "Form&atting", "", Command::None, ""},
    {Item, "mnuTemplate", "&Default Template", "", Command::Template, "mnuFormatting"},
    {Item, "mnuEmbed", "&Embedding", "", Command::Embedding, "mnuFormatting"},
    {Item, "mnuForm", "&Form", "", Command::Form, "mnuFormatting"},

    {Menu, "mnuDoc", "&Document", "", Command::None, ""},
    {Item, "mnuBGColor", "&Body and Text Colors", "", Command::BodyColors, "mnuDoc"},

    {Menu, "mnuWindow", "&Window", "", Command::None, ""},
    {Menu, "mnuFontOptions", "Fon&t Options", "", Command::None, "mnuWindow"},
    {Item, "mnuFont", "&Font", "Ctrl+F", Command::Font, "mnuFontOptions"},
    {Item, "mnuTextColor", "T&ext Color", "", Command::TextColor, "mnuFontOptions"},
    {Item, "mnuFontBackground", "Text &Background", "", Command::TextBackground, "mnuFontOptions"},
    {CheckItem, "mnuLinks", "Show &Links", "", Command::ShowLinks, "mnuWindow"},
    {CheckItem, "mnuShowHeadings", "S&how Headings", "", Command::ShowHeadings, "mnuWindow"},
    {CheckItem, "mnuShowFormat", "Sho&w Formatting", "", Command::ShowFormatting, "mnuWindow"},
};

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::span<const MenuRow> MainMenuRows()
{
    return kRows;
}

void BuildMenus(QMenuBar &menuBar)
{
    QHash<QString, QMenu *> menus;
    for (const MenuRow &row : kRows) {
        const QString name = ToQString(row.name);
        QMenu *parent = row.parent.empty() ? nullptr : menus.value(ToQString(row.parent));
        if (row.kind == Menu) {
            QMenu *menu = parent ? parent->addMenu(ToQString(row.caption))
                                 : menuBar.addMenu(ToQString(row.caption));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name + QLatin1String("Action"));
            menus.insert(name, menu);
            continue;
        }
        QAction *action = row.kind == Separator ? parent->addSeparator()
                                                : parent->addAction(ToQString(row.caption));
        action->setObjectName(name);
        action->setData(static_cast<int>(row.command));
        action->setCheckable(row.kind == CheckItem);
        if (!row.shortcut.empty())
            action->setShortcut(QKeySequence(ToQString(row.shortcut)));
    }
}

} // namespace tagwright
