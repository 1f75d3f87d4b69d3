/*
 * Checks what assistive technology can read from the main window and do with it. A fixture loads
 * and shows the window for each test, then walks its accessible nodes into a snapshot of the
 * visible ones, which the naming test compares with the expected roles and names. The walk skips
 * invisible branches, so it has to come after the window is exposed. The menu and toolbar tests
 * query the live window instead, and the icon test needs no window at all.
 */
#include "core/clipboard.h"
#include "mainwindow/frm_test.h"
#include "mainwindow/toolbar_faces.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Role and name are compared together, so a control with the right name but the wrong role still
// counts as different.
struct Named {
    QAccessible::Role role;
    std::string name;
    bool operator==(const Named &) const = default;
};

// Found by GoogleTest through argument-dependent lookup, which is why it sits beside Named; failed
// comparisons then show readable values.
void PrintTo(const Named &named, std::ostream *out)
{
    *out << "role " << named.role << " \"" << named.name << '"';
}

// What assistive technology sees of the window: the objects that are shown, by objectName.
struct AccessibleTree {
    std::map<std::string, Named> byObjectName;
    std::vector<std::string> unnamed; // controls a screen reader would announce without a name
};

// Recurses depth first and adds to the tree it is given. A null or invisible node cuts off its
// whole branch, while visible nodes without an objectName are still descended into.
void Walk(QAccessibleInterface *node, AccessibleTree &tree)
{
    if (!node || node->state().invisible)
        return;
    const Named named{node->role(), node->text(QAccessible::Name).toStdString()};
    // Some accessible nodes have no QObject; they get an empty objectName and stay out of the map.
    const std::string objectName = node->object() ? node->object()->objectName().toStdString() : "";
    static const QAccessible::Role kControls[] = {
        QAccessible::Button,   QAccessible::EditableText, QAccessible::StaticText,
        QAccessible::Graphic,  QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::ComboBox, QAccessible::MenuItem,     QAccessible::PageTab,
    };
    // Any listed role with an empty name is reported, static text included, so a visible label
    // without a caption fails the naming test.
    if (std::find(std::begin(kControls), std::end(kControls), named.role) != std::end(kControls) &&
        named.name.empty())
        tree.unnamed.push_back(objectName + " (role " + std::to_string(named.role) + ")");
    // The first node met under an objectName wins; emplace ignores later ones.
    if (!objectName.empty())
        tree.byObjectName.emplace(objectName, named);
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), tree);
}

class MainWindowAccessibilityTest : public ::testing::Test {
protected:
    // Loading and showing come before the walk, which would otherwise find the window invisible
    // and record nothing.
    MainWindowAccessibilityTest()
    {
        window.Load({});
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        Walk(QAccessible::queryAccessibleInterface(&window), tree);
    }

    // Built before the window that is constructed from it, and destroyed after it.
    MemoryClipboard clipboard;
    FrmTest window{clipboard};
    AccessibleTree tree;
};

TEST_F(MainWindowAccessibilityTest, EveryControlHasAName)
{
    EXPECT_EQ(tree.unnamed, std::vector<std::string>{});

    const std::map<std::string, Named> expected = {
        {"txtinput", {QAccessible::EditableText, "Document text"}},
        {"sscmdH1", {QAccessible::Button, "H1"}},
        {"sscmdH2", {QAccessible::Button, "H2"}},
        {"sscmdH3", {QAccessible::Button, "H3"}},
        {"sscmdH4", {QAccessible::Button, "H4"}},
        {"sscmdH5", {QAccessible::Button, "H5"}},
        {"sscmdH6", {QAccessible::Button, "H6"}},
        {"imgNew", {QAccessible::Button, "New"}},
        {"imgOpen", {QAccessible::Button, "Open"}},
        {"ImgSave", {QAccessible::Button, "Save"}},
        {"imgPrint", {QAccessible::Button, "Print"}},
        {"imgCut", {QAccessible::Button, "Cut"}},
        {"imgCopy", {QAccessible::Button, "Copy"}},
        {"imgPaste", {QAccessible::Button, "Paste"}},
    };
    for (const auto &[objectName, named] : expected) {
        // Stops the test here, as at() would throw for a missing entry.
        ASSERT_TRUE(tree.byObjectName.contains(objectName)) << objectName;
        EXPECT_EQ(tree.byObjectName.at(objectName), named) << objectName;
    }
    // operator[] creates an empty entry for an absent key, so a missing container shows as a wrong
    // name.
    EXPECT_EQ(tree.byObjectName["Picture1"].name, "Toolbar");
    EXPECT_EQ(tree.byObjectName["Picture2"].name, "Headings");
    // The faces held for the toolbar images are never shown, so never announced.
    EXPECT_FALSE(tree.byObjectName.contains("imgSaveDn"));
    EXPECT_FALSE(tree.byObjectName.contains("imgSaveUp"));
}

TEST_F(MainWindowAccessibilityTest, MenusAreNamedWithoutTheirAccessKeyMarks)
{
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(window.menuBar());
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < bar->childCount(); ++i)
        names.push_back(bar->child(i)->text(QAccessible::Name).toStdString());
    // Compared in child order, so the sequence of the menus is checked along with their names.
    EXPECT_EQ(names,
              (std::vector<std::string>{"File", "Edit", "Formatting", "Document", "Window"}));
}

TEST_F(MainWindowAccessibilityTest, AToolbarImageCanBePressedByAssistiveTechnology)
{
    int saves = 0;
    // The handler only counts, so one press must give exactly 1.
    window.setCommandHandler(Command::Save, [&saves] { ++saves; });
    QAccessibleInterface *save =
        QAccessible::queryAccessibleInterface(window.findChild<QWidget *>("ImgSave"));
    ASSERT_NE(save, nullptr);
    QAccessibleActionInterface *actions = save->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // Nothing processes events between this call and the check, so the command must have run when
    // it returns.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(saves, 1);
}

TEST(AppIconTest, CarriesTheRenderedSizes)
{
    const QIcon icon = AppIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // The blue square, with the yellow slash across its middle.
    const QImage picture = icon.pixmap(QSize(32, 32)).toImage();
    // A point near the lower left corner, clear of the slash; the next is the centre, on it.
    EXPECT_EQ(picture.pixelColor(4, 28), QColor(0x2E, 0x5C, 0xA8));
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(0xFF, 0xD0, 0x40));
}

} // namespace
