// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"
#include "core/document_state.h"
#include "core/markup.h"
#include "core/text_document.h"
#include "core/view_settings.h"
#include "mainwindow/menus.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"

#include <QList>
#include <QMainWindow>
#include <QUrl>

#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QTabBar;

namespace tagwright {

class Clipboard;
struct ControlDesign;
class DocumentStatusBar;

// The main window: the editing area, the toolbar strip, the heading bar and the menus. It
// owns the open documents, in the order of their tabs (the tab bar shows from the second
// on), and the document state of the one shown; its menu items, toolbar images, heading buttons and
// the keys of commandKeys() each name a command, which `commands` runs, so this class stays a list
// of "this control runs that command". Those keys are the window's own actions (actions()), for its
// palettes to take on.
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
    // The document the window edits, whatever its editing area shows for a while: the
    // current tab's.
    TextDocument &text() { return m_documents[m_current]->text; }

    // The open documents in tab order; there is always one at least.
    std::size_t documentCount() const { return m_documents.size(); }
    std::size_t currentDocument() const { return m_current; }
    TextDocument &documentAt(std::size_t index) { return m_documents.at(index)->text; }
    std::optional<std::size_t> indexOf(const TextDocument &text) const;
    // The caret of the document at `index`: the editing area's while it shows the document,
    // else where it stood when another was shown.
    std::size_t caretOf(std::size_t index) const;
    // A new, empty and untitled document in a tab after the last, shown.
    TextDocument &addDocument();
    // Shows the document at `index`: the editing area, the document state and the status bar
    // follow it, and its caret, selection and top row come back as they were.
    void showDocument(std::size_t index);
    // Closes the document at `index`, never the only one; its neighbour shows in its place.
    void closeDocument(std::size_t index);
    // The texts of the tabs, in their order, and their tooltips.
    QStringList tabLabels() const;
    QStringList tabTips() const;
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
    // A document was added, before it shows; one is closing, after another shows in its place.
    void documentAdded(tagwright::TextDocument &text);
    void documentClosing(tagwright::TextDocument &text);
    // The editing area shows another document.
    void documentShown();
    // A middle click on the tab of the document at `index`.
    void closeAsked(std::size_t index);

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
    // Shows the tab bar while there are two documents or more.
    void followDocumentCount();
    // The tabs' labels and the Window menu's list, once per turn of the event loop.
    void scheduleLabels();
    void showLabels();
    void moveDocument(int from, int to);
    // Keeps the tab bar's current tab without following its signal.
    void selectTab(std::size_t index);
    // A new document's listener, which marks its tab.
    void watchDocument(TextDocument &text);

    // One open document: its text, and where the view stood in it while another was shown.
    struct OpenDocument {
        TextDocument text;
        TextView::Position position;
    };

    Clipboard &m_clipboard;
    CommandRunner &m_commands;
    std::vector<std::unique_ptr<OpenDocument>> m_documents;
    std::size_t m_current = 0;
    QWidget *m_client = nullptr;
    QWidget *m_toolbar = nullptr;
    QWidget *m_headingBar = nullptr;
    TextView *m_editor = nullptr;
    QMenu *m_windowMenu = nullptr;
    MenuItems m_items{};
    TextViewArea m_area;
    DocumentState m_document;
    DocumentStatusBar *m_statusBar = nullptr;
    QTabBar *m_tabs = nullptr;
    bool m_selectingTab = false;
    QTimer m_labels;
};

} // namespace tagwright
