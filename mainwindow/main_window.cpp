// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/main_window.h"

#include "core/recent_files.h"
#include "mainwindow/document_status_bar.h"
#include "mainwindow/toolbar_faces.h"
#include "mainwindow/toolbar_image.h"
#include "platform/command_tips.h"
#include "platform/controls.h"
#include "platform/display_values.h"
#include "platform/path_names.h"
#include "platform/qt_text.h"
#include "platform/text_view.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

namespace tagwright {

namespace {

// The view, now showing document: for the editing area, which edits what the view shows.
TextView &showing(TextView &view, TextDocument &document)
{
    // The window's constructor calls this while it initialises its members, so that the view
    // already shows the first document when m_area is built on it.
    view.setDocument(document);
    return view;
}

constexpr const char *kUntitled = QT_TRANSLATE_NOOP("Tagwright", "Untitled");

// The name a document goes by in its tab and the Window menu: its file's, in the file name's
// own bytes, or "Untitled".
std::string documentName(const TextDocument &text)
{
    // An empty path is what marks an untitled document here. A path without "/" is returned whole,
    // because find_last_of gives npos and npos + 1 wraps to 0. In "/home/a/x.html" the last slash
    // is at 7, so the name starts at 8: "x.html".
    const std::string &path = text.path();
    if (path.empty())
        return translated(kUntitled).toStdString();
    return path.substr(path.find_last_of('/') + 1);
}

QString fromNameBytes(const std::string &bytes)
{
    // The length is passed along, so the bytes are not measured up to a terminator. decodeName
    // turns them into text the way Qt reads file names.
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The client area without the menu bar, whose height the constructor adds when it sizes the
// window.
constexpr TwipsSize kClientSize{9090, 7020};
constexpr int kStripHeight = 435;     // Picture1
constexpr int kHeadingBarWidth = 465; // Picture2
// The editing area starts 15 twips inside both bars and covers their last edge.
constexpr TwipsPoint kEditingAreaOrigin{450, 420};
constexpr FontDesign kEditingFont{"MS Sans Serif", 9.75};
const QColor kBackground(0xC0, 0xC0, 0xC0);

// Pairs a button's design with the command it runs. controlDesigns() and buildHeadingBar() both
// read the same table, so the two can't drift apart.
struct HeadingButton {
    ControlDesign control;
    Command command;
};

// Positions are in twips within the heading bar. The tops step by 420 and a button is 405 high,
// which leaves 15 between neighbours; the last one ends at 2100 + 405 = 2505.
constexpr HeadingButton kHeadingButtons[] = {
    {{"sscmdH1",
      ControlKind::CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "H1"),
      {0, 0, 405, 405},
      kDefaultBoldFont},
     Command::Heading1},
    {{"sscmdH2",
      ControlKind::CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "H2"),
      {0, 420, 405, 405},
      kDefaultBoldFont},
     Command::Heading2},
    {{"sscmdH3",
      ControlKind::CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "H3"),
      {0, 840, 405, 405},
      kDefaultBoldFont},
     Command::Heading3},
    {{"sscmdH4",
      ControlKind::CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "H4"),
      {0, 1260, 405, 405},
      kDefaultBoldFont},
     Command::Heading4},
    {{"sscmdH5",
      ControlKind::CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "H5"),
      {0, 1680, 405, 405},
      kDefaultBoldFont},
     Command::Heading5},
    {{"sscmdH6",
      ControlKind::CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "H6"),
      {0, 2100, 405, 405},
      kDefaultBoldFont},
     Command::Heading6},
};

// One toolbar image: the object names of the image and its two faces, its left edge in twips, the
// picture to draw and the command to run. The accessible name is translated when the toolbar is
// built and also begins the tooltip.
struct ToolbarButton {
    const char *image;
    const char *accessibleName;
    const char *pressedFace;
    const char *releasedFace;
    int left;
    ToolbarFace face;
    Command command;
};

// The left edges step by 390 twips and an image is 360 wide, so 30 lie between neighbours. A new
// row at the end would start at 2370 + 390 = 2760.
constexpr ToolbarButton kToolbar[] = {
    {"imgNew", QT_TRANSLATE_NOOP("Tagwright", "New"), "ImgNewDown", "ImgNewUp", 30,
     ToolbarFace::New, Command::New},
    {"imgOpen", QT_TRANSLATE_NOOP("Tagwright", "Open"), "imgOpenDn", "imgOpenUp", 420,
     ToolbarFace::Open, Command::Open},
    {"ImgSave", QT_TRANSLATE_NOOP("Tagwright", "Save"), "imgSaveDn", "imgSaveUp", 810,
     ToolbarFace::Save, Command::Save},
    {"imgPrint", QT_TRANSLATE_NOOP("Tagwright", "Print"), "imgPrintDn", "imgPrintUp", 1200,
     ToolbarFace::Print, Command::Print},
    {"imgCut", QT_TRANSLATE_NOOP("Tagwright", "Cut"), "ImgCutDn", "imgCutUp", 1590,
     ToolbarFace::Cut, Command::Cut},
    {"imgCopy", QT_TRANSLATE_NOOP("Tagwright", "Copy"), "ImgCopyDn", "imgCopyUp", 1980,
     ToolbarFace::Copy, Command::Copy},
    {"imgPaste", QT_TRANSLATE_NOOP("Tagwright", "Paste"), "imgPasteDn", "imgPasteUp", 2370,
     ToolbarFace::Paste, Command::Paste},
};
constexpr TwipsSize kImageSize{360, 330};
// With the image height of 330 the images end at 360, inside the 435 of the strip.
constexpr int kImageTop = 30;

QWidget *makeBar(const char *name, QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    return bar;
}

} // namespace

std::vector<ControlDesign> MainWindow::controlDesigns()
{
    std::vector<ControlDesign> designs;
    for (const HeadingButton &heading : kHeadingButtons)
        designs.push_back(heading.control);
    return designs;
}

// Members are initialised in the order the header declares them, not the order written here.
// m_documents and m_current come before m_editor and m_area there, which is what lets text() be
// called in this list; moving them below m_area would break it.
MainWindow::MainWindow(Clipboard &clipboard, CommandRunner &commands, QWidget *parent)
    : QMainWindow(parent)
    , m_clipboard(clipboard)
    , m_commands(commands)
    , m_documents([] {
        // A window starts with one document, since text() indexes the list without a check.
        std::vector<std::unique_ptr<OpenDocument>> documents;
        documents.push_back(std::make_unique<OpenDocument>());
        return documents;
    }())
    , m_client(new QWidget(this))
    , m_editor(new TextView(m_client))
    , m_area(showing(*m_editor, text()))
    , m_document(m_area)
    , m_statusBar(new DocumentStatusBar(*m_editor, text(), m_document, this))
    , m_tabs(new QTabBar(m_client))
{
    setObjectName(QStringLiteral("frmTest"));
    // A change of title can also mean a change of path, so the tab labels are brought up to date
    // along with the window title.
    m_document.setTitleListener([this](const std::string &title) {
        // The title holds the path as it is, in bytes that need not be UTF-8.
        setWindowTitle(exactWindowTitle(pathToQt(title)));
        scheduleLabels();
    });
    // A save, an open or a new text changes whether the tab is marked.
    m_document.addResetListener([this](const std::optional<FileIdentity> &) { scheduleLabels(); });
    setWindowTitle(QString::fromUtf8(kDefaultTitle.data(), kDefaultTitle.size()));

    m_client->setObjectName(QStringLiteral("frmTestClient"));
    setPaletteColor(*m_client, QPalette::Window, kBackground);
    // The filter sees the client area's resizes, which refit the bars and the editing area, and
    // the right clicks on its bare surface.
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    m_editor->setObjectName(QStringLiteral("txtinput"));
    // The translations file these texts under the class's earlier name.
    m_editor->setAccessibleName(QCoreApplication::translate("tagwright::FrmTest", "Document text"));
    m_editor->setFont(toQFont(kEditingFont));

    m_toolbar = makeBar("Picture1", m_client);
    m_headingBar = makeBar("Picture2", m_client);
    m_toolbar->setAccessibleName(QCoreApplication::translate("tagwright::FrmTest", "Toolbar"));
    m_headingBar->setAccessibleName(QCoreApplication::translate("tagwright::FrmTest", "Headings"));
    m_toolbar->installEventFilter(this);
    m_headingBar->installEventFilter(this);
    // The bars were created after the editing area and so lie above it. Raising it lets it cover
    // the 15 twips by which it overlaps both.
    m_editor->raise();

    m_tabs->setObjectName(QStringLiteral("tabDocuments"));
    m_tabs->setAccessibleName(translated(QT_TRANSLATE_NOOP("Tagwright", "Documents")));
    m_tabs->setMovable(true);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideMiddle);
    // A click on a tab leaves the keys to the editing area; Next Tab and Previous Tab are the
    // keyboard's way through the tabs.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // The tab of the first document. It is added before currentChanged is connected, so it doesn't
    // set off showDocument(). From here on a tab's index must equal its document's index in
    // m_documents.
    m_tabs->addTab(QString());
    m_tabs->hide();
    m_tabs->installEventFilter(this);
    // Follows the user's choice of a tab. Changes made by selectTab() are skipped through
    // m_selectingTab, and an index of -1 means that no tab is left.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_selectingTab && index >= 0)
            showDocument(static_cast<std::size_t>(index));
    });
    connect(m_tabs, &QTabBar::tabMoved, this, &MainWindow::moveDocument);
    // A single shot of zero length: starting it again while it waits merely restarts it, so a
    // burst of edits ends in one showLabels() when the event loop next runs.
    m_labels.setSingleShot(true);
    m_labels.setInterval(0);
    connect(&m_labels, &QTimer::timeout, this, &MainWindow::showLabels);
    // addDocument() does the same for later documents; the first one is not made there.
    watchDocument(text());
    // A file dropped anywhere on the window opens, onto the editing area as onto the bars.
    setAcceptDrops(true);
    connect(m_editor, &TextView::filesDropped, this, &MainWindow::filesDropped);

    m_statusBar->hide();
    setStatusBar(m_statusBar);

    buildToolbar();
    buildHeadingBar();
    // The items must exist before connectMenus(), setEncodingMenu() and showLabels(), as all three
    // find theirs through action().
    m_items = buildMenus(*menuBar());
    connectMenus();
    // The menu is found as the parent of one of its items, so the encoding items must stay direct
    // children of their QMenu; otherwise the cast gives nullptr.
    m_statusBar->setEncodingMenu(qobject_cast<QMenu *>(action(Command::EncodingUtf8)->parent()));
    buildKeys();

    // The status bar is hidden at this point, so the menu bar is the one part whose height is
    // added to the client area's.
    resize(toPixels(kClientSize) + QSize(0, menuBar()->sizeHint().height()));
    m_editor->setFocus();
    // Called directly and not scheduled, so that the first tab, added with an empty text, and the
    // Window menu's list are right before the event loop runs.
    showLabels();
}

// Compares addresses, not contents: two empty untitled documents stay distinct. A text the window
// doesn't own, such as a preview, gives nullopt.
std::optional<std::size_t> MainWindow::indexOf(const TextDocument &text) const
{
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        if (&m_documents[i]->text == &text)
            return i;
    }
    return std::nullopt;
}

std::size_t MainWindow::caretOf(std::size_t index) const
{
    // at() throws on an index past the end. The next step asks what the view really shows instead
    // of comparing with m_current, because the view may be showing a text that is no tab's.
    const OpenDocument &open = *m_documents.at(index);
    return &m_editor->document() == &open.text ? m_editor->caret() : open.position.selection.caret;
}

void MainWindow::watchDocument(TextDocument &text)
{
    text.setFinalBreak(kLineBreak);
    // Both callbacks merely schedule the labels, so a listener does no label work in the middle of
    // a change to the text.
    text.addListener(
        {[this](const DocumentChange &) { scheduleLabels(); }, [this] { scheduleLabels(); }});
}

TextDocument &MainWindow::addDocument()
{
    // The list holds pointers, so when it grows the documents themselves stay where they are, and
    // references to them, such as the one returned here, remain valid.
    m_documents.push_back(std::make_unique<OpenDocument>());
    TextDocument &added = m_documents.back()->text;
    watchDocument(added);
    {
        // Keeps currentChanged from reaching showDocument() before documentAdded has been sent.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->addTab(QString());
    }
    emit documentAdded(added);
    // Listeners of documentAdded have run by now, and the document has its tab, so it can be shown
    // like any other.
    showDocument(m_documents.size() - 1);
    followDocumentCount();
    return added;
}

void MainWindow::selectTab(std::size_t index)
{
    // setCurrentIndex() emits currentChanged before it returns, so the flag covers the whole
    // signal. Without it, selecting a tab from showDocument() would call showDocument() again.
    m_selectingTab = true;
    m_tabs->setCurrentIndex(static_cast<int>(index));
    m_selectingTab = false;
}

void MainWindow::showDocument(std::size_t index)
{
    OpenDocument &shown = *m_documents.at(index);
    // With the document already in the view, its caret and scroll position must not be replaced by
    // the older stored ones; the tab alone is put right.
    if (&m_editor->document() == &shown.text) {
        selectTab(index);
        return;
    }
    OpenDocument &hidden = *m_documents[m_current];
    // The position is stored only if the view was showing the current tab's text. After a preview
    // it would be a position in some other text, and the stored one is kept. Choosing the current
    // tab again then has hidden and shown as the same document, and the view returns to the stored
    // place.
    if (&m_editor->document() == &hidden.text)
        hidden.position = m_editor->position();
    m_current = index;
    m_editor->setDocument(shown.text);
    // Comes after setDocument(), since the position refers to the text now in the view.
    m_editor->setPosition(shown.position);
    // The document state was built on m_area, so the area turns to the new text before
    // followDocument() is called.
    m_area.follow(shown.text);
    m_statusBar->follow(shown.text);
    m_document.followDocument();
    selectTab(index);
    emit documentShown();
    scheduleLabels();
}

void MainWindow::closeDocument(std::size_t index)
{
    // The last remaining document and an index out of range are refused silently.
    if (m_documents.size() < 2 || index >= m_documents.size())
        return;
    // The right neighbour is preferred, the left one taken when the last tab closes. Of three
    // documents, closing 0 shows 1, and closing 2 shows 1.
    if (index == m_current)
        showDocument(index + 1 < m_documents.size() ? index + 1 : index - 1);
    // Sent while the document is still in the list, so a listener can still find it with
    // indexOf().
    emit documentClosing(m_documents[index]->text);
    // The document goes after its tab, whose removal may show another tab.
    std::unique_ptr<OpenDocument> closing = std::move(m_documents[index]);
    m_documents.erase(m_documents.begin() + static_cast<std::ptrdiff_t>(index));
    // Documents after the closed one have moved down by one. When 0 was closed and 1 shown in its
    // place, m_current becomes 0 here.
    if (m_current > index)
        --m_current;
    {
        // Removing a tab can make the tab bar choose another current one. Its signal is held back,
        // and selectTab() below sets the right tab afterwards.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->removeTab(static_cast<int>(index));
    }
    selectTab(m_current);
    followDocumentCount();
    scheduleLabels();
}

// Runs after the tab bar has moved its own tab, and brings m_documents and m_current into the same
// order. The document in the view doesn't change.
void MainWindow::moveDocument(int from, int to)
{
    const auto first = static_cast<std::size_t>(from);
    const auto last = static_cast<std::size_t>(to);
    std::unique_ptr<OpenDocument> moved = std::move(m_documents[first]);
    m_documents.erase(m_documents.begin() + from);
    // `to` is the index after the move, which suits a list the document has already been taken out
    // of, whichever way it went.
    m_documents.insert(m_documents.begin() + to, std::move(moved));
    // The current document keeps its identity, not its index. With A, B, C and B current at 1,
    // moving A from 0 to 2 gives B, C, A, so B is at 0; moving C from 2 to 0 gives C, A, B, so B
    // is at 2.
    if (m_current == first)
        m_current = last;
    else if (first < m_current && m_current <= last)
        --m_current;
    else if (last <= m_current && m_current < first)
        ++m_current;
    scheduleLabels();
}

void MainWindow::followDocumentCount()
{
    // Must precede fitClient(), which gives the tabs room according to whether they are hidden.
    m_tabs->setVisible(m_documents.size() > 1);
    fitClient();
}

void MainWindow::scheduleLabels()
{
    m_labels.start();
}

void MainWindow::showLabels()
{
    // A run still waiting would repeat this work, so it is cancelled when the labels are shown
    // directly.
    m_labels.stop();
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        const TextDocument &text = m_documents[i]->text;
        const std::string name = documentName(text);
        // A tab takes "&" for its access key, as a menu does.
        QString label = fromNameBytes(name).replace(QLatin1Char('&'), QLatin1String("&&"));
        if (text.isModified())
            label.prepend(QLatin1Char('*'));
        const auto tab = static_cast<int>(i);
        // Texts and tooltips that are already right are left alone, which spares the tab bar a new
        // layout while one document is being typed in.
        if (m_tabs->tabText(tab) != label)
            m_tabs->setTabText(tab, label);
        const QString tip = pathToQt(text.path());
        if (m_tabs->tabToolTip(tab) != tip)
            m_tabs->setTabToolTip(tab, tip);
    }
    // The menu has a fixed number of entries. Those beyond the open documents are hidden, and
    // documents beyond the entries are reached through their tabs.
    for (std::size_t i = 0; i < kMaximumListedDocuments; ++i) {
        QAction *entry = action(showDocumentCommand(i));
        entry->setVisible(i < m_documents.size());
        if (i >= m_documents.size())
            continue;
        entry->setText(fromNameBytes(recentEntryCaption(i, documentName(m_documents[i]->text))));
        // setChecked() doesn't emit triggered, the signal connectMenus() listens to, so marking an
        // entry runs no command.
        entry->setChecked(i == m_current);
    }
    action(Command::NextTab)->setEnabled(m_documents.size() > 1);
    action(Command::PreviousTab)->setEnabled(m_documents.size() > 1);
}

QStringList MainWindow::tabLabels() const
{
    // Gives the texts as the tabs hold them, with "*" and doubled "&". A change whose labels are
    // still scheduled doesn't appear yet.
    QStringList labels;
    for (int i = 0; i < m_tabs->count(); ++i)
        labels.append(m_tabs->tabText(i));
    return labels;
}

QStringList MainWindow::tabTips() const
{
    QStringList tips;
    for (int i = 0; i < m_tabs->count(); ++i)
        tips.append(m_tabs->tabToolTip(i));
    return tips;
}

MainWindow::~MainWindow()
{
    // The editing area, a child widget, goes after the document it shows, a member.
    m_editor->releaseDocument();
}

void MainWindow::buildToolbar()
{
    // The faces are drawn once, for the pixel ratio the window has while it is being built.
    const qreal ratio = devicePixelRatioF();
    const QSize imageSize = toPixels(kImageSize);
    for (const ToolbarButton &button : kToolbar) {
        // Makes one hidden face at the image's place. The zero width and height don't matter, as
        // the corner alone is taken from that rectangle and the size comes from imageSize.
        auto makeFace = [&](const char *name, bool pressed) {
            auto *face = new QLabel(m_toolbar);
            face->setObjectName(QLatin1String(name));
            face->setGeometry(
                QRect(toPixels(TwipsRect{button.left, kImageTop, 0, 0}).topLeft(), imageSize));
            face->setPixmap(drawToolbarFace(button.face, pressed, imageSize, ratio));
            face->hide();
            return face;
        };
        QLabel *pressed = makeFace(button.pressedFace, true);
        QLabel *released = makeFace(button.releasedFace, false);
        auto *image = new ToolbarImage(*pressed, *released, m_toolbar);
        image->setObjectName(QLatin1String(button.image));
        image->setGeometry(
            toPixels(TwipsRect{button.left, kImageTop, kImageSize.width, kImageSize.height}));
        image->setAccessibleName(translated(button.accessibleName));
        // Copied into a local so that the handler, which runs long after the loop, holds its own
        // value.
        const Command command = button.command;
        setTip(*image, withKey(translated(button.accessibleName),
                               QKeySequence(fromUtf8Exact(menuShortcutOf(command)))));
        connect(image, &ClickLabel::clicked, this, [this, command] { m_commands.run(command); });
    }
}

void MainWindow::buildHeadingBar()
{
    for (const HeadingButton &heading : kHeadingButtons) {
        // The cast relies on the rows of kHeadingButtons being command buttons; a row of another
        // kind would need other handling here.
        auto *button = static_cast<QPushButton *>(buildControl(m_headingBar, heading.control));
        // A click must leave the caret, and the selection, in the editing area.
        button->setFocusPolicy(Qt::TabFocus);
        const Command command = heading.command;
        setTip(*button, commandTip(command));
        connect(button, &QPushButton::clicked, this, [this, command] { m_commands.run(command); });
    }
}

void MainWindow::buildKeys()
{
    for (const CommandKey &key : commandKeys()) {
        auto *shortcut = new QAction(this);
        shortcut->setShortcut(QKeySequence(fromUtf8Exact(key.key)));
        // Adding the action to the window makes its key work without a menu item, and puts it in
        // actions(), where the palettes find it.
        addAction(shortcut);
        const Command command = key.command;
        connect(shortcut, &QAction::triggered, this, [this, command] { m_commands.run(command); });
    }
}

void MainWindow::connectMenus()
{
    // Found through one of its items, like the encoding menu. The right click in eventFilter()
    // needs it.
    m_windowMenu = qobject_cast<QMenu *>(action(Command::ShowLinks)->parent());
    for (const CommandRow &row : commandRows()) {
        // Commands without a menu item give nullptr and are passed over.
        if (QAction *item = action(row.command)) {
            const Command command = row.command;
            connect(item, &QAction::triggered, this, [this, command] { m_commands.run(command); });
        }
    }
}

void MainWindow::load(const StartupSteps &steps)
{
    centerOnScreen(*this);
    // The template is loaded before the notice, which holds up the rest until it is closed; the
    // palettes come last. Either of the two steps may be empty and is then left out, as calling an
    // empty function would throw.
    m_document.loadTemplate();
    if (steps.showNotice)
        steps.showNotice();
    if (steps.showPalettes)
        steps.showPalettes();
}

QAction *MainWindow::action(Command command) const
{
    // The command's number is the index into the items; a number outside the table throws.
    return m_items.at(static_cast<std::size_t>(command));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    followSizeAndState();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        followSizeAndState();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // After the event, so that what is connected may open a box of its own.
        QTimer::singleShot(0, this, [this] {
            // Asked again because the window may have lost activation, or a modal box opened,
            // since the timer was set. In that case nothing is emitted until the window is next
            // activated.
            if (isActiveWindow() && !QApplication::activeModalWidget())
                emit activated();
        });
    }
}

void MainWindow::setStatusBarShown(bool shown)
{
    m_statusBar->setVisible(shown);
}

void MainWindow::setLineNumbersShown(bool shown)
{
    m_editor->setLineNumbersShown(shown);
}

void MainWindow::setHighlightsHtml(bool highlights)
{
    m_editor->setHighlightsHtml(highlights);
}

void MainWindow::setClosesTags(bool closes)
{
    m_editor->setClosesTags(closes);
}

void MainWindow::setInsertsEndTags(bool inserts)
{
    m_editor->setInsertsEndTags(inserts);
}

void MainWindow::setCompletesNames(bool completes)
{
    m_editor->setCompletesNames(completes);
}

void MainWindow::setWrapsLines(bool wraps)
{
    m_editor->setWrapsLines(wraps);
}

void MainWindow::setAutoIndents(bool indents)
{
    m_editor->setAutoIndents(indents);
}

void MainWindow::followSizeAndState()
{
    // A change of state can bring a resize as well, and both end here, so listeners may be told
    // the same state twice.
    fitClient();
    emit windowStateFollowed(windowState());
}

void MainWindow::fitClient()
{
    const QSize client = m_client->size();
    const int stripHeight = twipsToPixels(kStripHeight);
    m_toolbar->setGeometry(0, 0, client.width(), stripHeight);
    m_headingBar->setGeometry(0, stripHeight, twipsToPixels(kHeadingBarWidth),
                              std::max(0, client.height() - stripHeight));

    // The origin lies inside the bars, so at the design size the editing area gets 9090 - 450 =
    // 8640 by 7020 - 420 = 6600 twips, less the tabs.
    const int left = twipsToPixels(kEditingAreaOrigin.left);
    const int top = twipsToPixels(kEditingAreaOrigin.top);
    const int width = client.width() - left;
    const int height = client.height() - top;
    // The tabs, while there are two documents or more, take the top of the editing area.
    const int tabHeight = m_tabs->isVisibleTo(m_client) ? m_tabs->sizeHint().height() : 0;
    // A window too small for the editing area leaves it as it was.
    if (width >= 0 && height - tabHeight >= 0) {
        // Without tabs tabHeight is 0 and the editing area starts at the top. isVisibleTo() above
        // gives the right answer even before the window itself is shown, when isVisible() would be
        // false.
        m_tabs->setGeometry(left, top, width, tabHeight);
        m_editor->setGeometry(left, top + tabHeight, width, height - tabHeight);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Exit decides for itself whether the program ends; the close itself is refused so that
    // a "stay" answer leaves the window as it was.
    if (m_commands.run(Command::Exit))
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // An enter event is a kind of move event, so both are judged by the same test.
    dragMoveEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localFileUrls(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // The list is filtered again, so a drop that mixes local files with other links passes on the
    // local files alone. Drops on the editing area reach the same signal through the connection
    // made in the constructor.
    const QList<QUrl> files = localFileUrls(event->mimeData()->urls());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(files);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The status bar, shown or hidden, resizes the client area and not the window.
    if (watched == m_client && event->type() == QEvent::Resize)
        fitClient();
    if (watched == m_tabs && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int tab = m_tabs->tabAt(mouse->position().toPoint());
        if (mouse->button() == Qt::MiddleButton && tab >= 0) {
            // The window asks and doesn't close the tab itself, which leaves the decision to the
            // listener. Returning true keeps the release from the tab bar.
            emit closeAsked(static_cast<std::size_t>(tab));
            return true;
        }
    }
    // A right-button release on the bare surface of the window or its two bars pops up the
    // Window menu; the controls on them take the mouse themselves.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_client || watched == m_toolbar || watched == m_headingBar)) {
        // A child that ignores the mouse passes the event up to its parent, so arriving here
        // doesn't prove that the surface was bare; childAt() settles that.
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *surface = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::RightButton &&
            surface->childAt(mouse->position().toPoint()) == nullptr) {
            m_windowMenu->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    // What isn't used up above goes on as usual, including the client area's resize, which has
    // been acted on but must still reach the widget.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tagwright
