// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"
#include "core/document_state.h"
#include "core/markup.h"
#include "core/text_document.h"
#include "core/view_settings.h"
#include "mainwindow/menus.h"
#include "platform/text_view_area.h"

#include <QList>
#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <vector>

class QMenu;

namespace tagwright {

class Clipboard;
struct ControlDesign;
class DocumentStatusBar;
class TextView;

// The main window: the editing area, the toolbar strip, the heading bar and the menus. It
// owns the document state; its menu items, toolbar images, heading buttons and the keys of
// commandKeys() each name a command, which `commands` runs, so this class stays a list of
// "this control runs that command". Those keys are the window's own actions (actions()), for
// its palettes to take on.
class MainWindow : public QMainWindow, public ViewSurface {
    Q_OBJECT
public:
    // The steps of start-up that belong to other windows.
    struct StartupSteps {
        std::function<void()> showNotice;   // shows the notice modally, returns once it closed
        std::function<void()> showPalettes; // shows the palettes and checks their menu items
    };

    MainWindow(Clipboard &clipboard, CommandRunner &commands, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The design of the heading bar's buttons, from which it builds them.
    static std::vector<ControlDesign> controlDesigns();

    // Centres the window, loads the template and runs the other windows' start-up steps;
    // the caller shows the window afterwards.
    void load(const StartupSteps &steps);

    TextView &editor() { return *m_editor; }
    // The document the window edits, whatever its editing area shows for a while.
    TextDocument &text() { return m_text; }
    EditingArea &area() { return m_area; }
    DocumentState &document() { return m_document; }
    MarkupTarget markupTarget() { return {m_area, m_clipboard}; }

    // The menu item that runs the command (the Window menu's toggles carry check marks);
    // nullptr for a command without one.
    QAction *action(Command command) const;
    QMenu &windowMenu() const { return *m_windowMenu; }

    // The View menu's choices, both off at first, which leaves the window as it was designed.
    // The status bar takes its height from the client area; the window keeps its size.
    void setStatusBarShown(bool shown) override;
    void setLineNumbersShown(bool shown) override;
    void setHighlightsHtml(bool highlights) override;
    void setClosesTags(bool closes) override;
    void setInsertsEndTags(bool inserts) override;
    void setCompletesNames(bool completes) override;
    void setWrapsLines(bool wraps) override;
    void setAutoIndents(bool indents) override;
    DocumentStatusBar &documentStatusBar() { return *m_statusBar; }

signals:
    // After every change of size or state, once the editing area is fitted.
    void windowStateFollowed(Qt::WindowStates state);
    // When the window has become the active one, once no modal box is open.
    void activated();
    // Files from a file manager dropped onto the window or its editing area, in their order.
    void filesDropped(const QList<QUrl> &files);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildToolbar();
    void buildHeadingBar();
    void buildKeys();
    void connectMenus();
    void followSizeAndState();
    // Fits the bars and the editing area to the client area.
    void fitClient();

    Clipboard &m_clipboard;
    CommandRunner &m_commands;
    TextDocument m_text;
    QWidget *m_client = nullptr;
    QWidget *m_toolbar = nullptr;
    QWidget *m_headingBar = nullptr;
    TextView *m_editor = nullptr;
    QMenu *m_windowMenu = nullptr;
    MenuItems m_items{};
    TextViewArea m_area;
    DocumentState m_document;
    DocumentStatusBar *m_statusBar = nullptr;
};

} // namespace tagwright
