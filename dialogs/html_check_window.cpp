// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/html_check_window.h"

#include "platform/qt_text.h"
#include "platform/topmost.h"
#include "platform/translation.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>
#include <string_view>
#include <utility>

namespace tagwright {

namespace {

// Shows the state and the results of a check that runs elsewhere; the window itself checks
// nothing. Its owner calls showChecking, then showProgress as bytes are read, and then one of
// showFindings, showStopped or showOutOfMemory, which lead back through endChecking. The findings
// live in FindingsModel, which the list reads row by row, so a row number is also the index of its
// finding. m_checking is true only between the start and the end of a check, and it decides
// whether hiding the window asks for a stop. Requests travel back to the owner as signals.
enum Column { LineColumn, ColumnColumn, LevelColumn, MessageColumn, ColumnCount };

// Indexed by Column, so the order here must follow the enum. The texts are stored untranslated and
// headerData translates them when the view asks.
constexpr std::array<std::string_view, ColumnCount> kHeaders{
    QT_TRANSLATE_NOOP("Tagwright", "Line"),
    QT_TRANSLATE_NOOP("Tagwright", "Column"),
    QT_TRANSLATE_NOOP("Tagwright", "Level"),
    QT_TRANSLATE_NOOP("Tagwright", "Message"),
};

// Gives the untranslated key; data() translates it for display. The switch has no default, so a
// compiler can warn when a new level is not handled here.
std::string_view levelName(FindingLevel level)
{
    switch (level) {
    case FindingLevel::Error:
        return QT_TRANSLATE_NOOP("Tagwright", "Error");
    case FindingLevel::Warning:
        return QT_TRANSLATE_NOOP("Tagwright", "Warning");
    case FindingLevel::Access:
        return QT_TRANSLATE_NOOP("Tagwright", "Access");
    }
    return {};
}

// A place of 0 is a finding about the whole page: it shows no number.
QVariant placeNumber(std::size_t number)
{
    // A page-wide finding gives an invalid QVariant, which the view draws as an empty cell instead
    // of a 0.
    return number == 0 ? QVariant() : QVariant(static_cast<qulonglong>(number));
}

} // namespace

// The findings as the list shows them; a model, so that a page with a hundred thousand
// findings lists them as fast as one with ten.
class FindingsModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const std::vector<HtmlFinding> &findings() const { return m_findings; }
    // The swap must stay between beginResetModel and endResetModel: the view then drops its
    // indexes into the old rows and asks for the row count again. Without them it could ask for
    // rows that are gone.
    void setFindings(std::vector<HtmlFinding> findings)
    {
        beginResetModel();
        m_findings = std::move(findings);
        endResetModel();
    }

    // Only the invisible root has rows. With three findings the root answers 3, and each finding
    // answers 0 for itself, which keeps the tree view a flat list.
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_findings.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // The row is not checked against the size, so an index must come from the model as it now
        // stands, not from before a reset.
        const HtmlFinding &finding = m_findings[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case LineColumn:
            return placeNumber(finding.line);
        case ColumnColumn:
            return placeNumber(finding.column);
        case LevelColumn:
            return translated(levelName(finding.level));
        case MessageColumn:
            return fromUtf8Exact(finding.message);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= ColumnCount)
            return {};
        return translated(kHeaders[static_cast<std::size_t>(section)]);
    }

private:
    std::vector<HtmlFinding> m_findings;
};

HtmlCheckWindow::HtmlCheckWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_model(new FindingsModel(this))
{
    setObjectName(QStringLiteral("frmCheckHtml"));
    keepAboveTopmost(*this);
    setWindowTitle(translated(QT_TRANSLATE_NOOP("Tagwright", "Check HTML")));

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblCheckState"));
    m_changed = new QLabel(
        translated(QT_TRANSLATE_NOOP("Tagwright", "The text has changed since the check: the "
                                                  "places may be off.")),
        this);
    m_changed->setObjectName(QStringLiteral("lblTextChanged"));
    m_changed->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgCheck"));
    // The bar counts in percent, not bytes, so a page of any size fits its int range.
    m_progress->setRange(0, 100);
    m_stop = new QPushButton(translated(QT_TRANSLATE_NOOP("Tagwright", "&Stop")), this);
    m_stop->setObjectName(QStringLiteral("cmdStopCheck"));
    connect(m_stop, &QPushButton::clicked, this, &HtmlCheckWindow::stopRequested);

    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("lstFindings"));
    m_list->setAccessibleName(translated(QT_TRANSLATE_NOOP("Tagwright", "Findings")));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    // Lets the view measure one row and take the rest to be as high, which matters with very many
    // findings.
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->setStretchLastSection(true);
    // The signal carries a reference into the model's vector, valid only until the next
    // setFindings; a receiver that keeps the finding must copy it.
    connect(m_list, &QTreeView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit findingActivated(m_model->findings()[static_cast<std::size_t>(index.row())]);
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in Qt, so the box reports it as rejected. reject() hides the
    // window, which leads to hideEvent.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_stop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_state);
    layout->addWidget(m_changed);
    layout->addLayout(progressRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(640, 320);
}

HtmlCheckWindow::~HtmlCheckWindow() = default;

const std::vector<HtmlFinding> &HtmlCheckWindow::findings() const
{
    return m_model->findings();
}

// Clears all that the last check left, its findings and the warning about changed text, before the
// new one reports. `total` is kept as the divisor for showProgress.
void HtmlCheckWindow::showChecking(std::size_t total)
{
    m_total = total;
    m_model->setFindings({});
    m_changed->hide();
    m_checking = true;
    m_progress->setValue(0);
    m_progress->show();
    m_stop->show();
    showState(translated(QT_TRANSLATE_NOOP("Tagwright", "Checking the page...")));
}

// Turns bytes into whole percent, rounded down: 500 of 2000 bytes gives 25, and 1999 gives 99. An
// empty page has a total of 0 and must not reach the division.
void HtmlCheckWindow::showProgress(std::size_t read)
{
    if (m_total > 0)
        m_progress->setValue(static_cast<int>(read * 100 / m_total));
}

void HtmlCheckWindow::showFindings(std::vector<HtmlFinding> findings)
{
    endChecking();
    // Counted before the move below, which leaves nothing to rely on in `findings`.
    const std::size_t count = findings.size();
    m_model->setFindings(std::move(findings));
    if (count == 0)
        showState(translated(QT_TRANSLATE_NOOP("Tagwright", "Nothing to report: the check "
                                                            "found no errors or warnings.")));
    else if (count == 1)
        showState(translated(QT_TRANSLATE_NOOP("Tagwright", "One finding.")));
    else
        showState(
            translated(QT_TRANSLATE_NOOP("Tagwright", "%1 findings.")).arg(QString::number(count)));
    // The header looks at a thousand rows at the most, so a long list costs no more.
    for (const int column : {LineColumn, ColumnColumn, LevelColumn})
        m_list->resizeColumnToContents(column);
}

// The list needs no clearing here, since showChecking emptied it and a stopped check delivers no
// findings.
void HtmlCheckWindow::showStopped()
{
    endChecking();
    showState(translated(QT_TRANSLATE_NOOP("Tagwright", "The check was stopped.")));
}

// Can come without showChecking before it, when HtmlCheck fails to copy the text. The list may
// then still hold the findings of an earlier check, so it is emptied here.
void HtmlCheckWindow::showOutOfMemory()
{
    endChecking();
    m_model->setFindings({});
    showState(translated(QT_TRANSLATE_NOOP("Tagwright", "There is not enough memory to check "
                                                        "this page. The text is as it was.")));
}

// The notice stays until the next showChecking hides it. When the text was edited during a check,
// HtmlCheck calls this again after showing the result.
void HtmlCheckWindow::showTextChanged()
{
    m_changed->show();
}

void HtmlCheckWindow::showState(const QString &state)
{
    m_state->setText(state);
}

// Shared by every way a check can end. Clearing m_checking here is what keeps a later close of the
// window from asking to stop a check that is over.
void HtmlCheckWindow::endChecking()
{
    m_checking = false;
    m_progress->hide();
    m_stop->hide();
}

// A spontaneous hide comes from the window system, as when the window is minimized, and lets the
// check go on. A hide made by the program itself, as reject() does, counts as closing and asks for
// a stop.
void HtmlCheckWindow::hideEvent(QHideEvent *event)
{
    // Closed by its button, its title bar or Escape alike.
    if (m_checking && !event->spontaneous())
        emit stopRequested();
    QDialog::hideEvent(event);
}

} // namespace tagwright
