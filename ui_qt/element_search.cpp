/*
 * Provides a popup that lists elements from core::elementTable, filtered by typed text. Every text
 * change rebuilds the list. The query is trimmed and lower-cased, each entry is ranked by
 * matchRank, entries without a match are dropped, and the rest are stable-sorted by rank. Return,
 * a click or an activation emits elementChosen once with the current row's symbol, then closes the
 * popup. An event filter on the field lets Up and Down move the current row.
 */
#include "ui_qt/element_search.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/model/element_table.h"
#include "ui_qt/card_style.h"
#include "ui_qt/theme.h"

namespace ui_qt {

namespace {

constexpr int kMargin = 12;
constexpr int kSpacing = 8;
constexpr int kWidth = 240;

// How well an element matches the query; lower is better. Unmatched entries get
// no rank at all.
std::optional<int> matchRank(const QString& query, const QString& symbol, const QString& name)
{
    // An empty query gives every entry rank 0, so the whole table shows in its own order. Example
    // for query "c": symbol "c" gives 0, symbol "cl" gives 1, and symbol "sc" gives 3, unless the
    // name starts with "c", which gives 2.
    if (query.isEmpty() || symbol == query) {
        return 0;
    }
    if (symbol.startsWith(query)) {
        return 1;
    }
    if (name.startsWith(query)) {
        return 2;
    }
    if (symbol.contains(query)) {
        return 3;
    }
    if (name.contains(query)) {
        return 4;
    }
    return std::nullopt;
}

// Points into the table and lives only inside one filterElements call.
struct RankedElement {
    int rank;
    const core::ElementTableEntry* entry;
};

}  // namespace

ElementSearchPopover::ElementSearchPopover(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("ElementSearchPopover"));
    setAccessibleName(tr("Element search"));
    // Deleting on close is what lets openSearch build a new popover on every open without piling
    // up old ones.
    setAttribute(Qt::WA_DeleteOnClose);
    applyCardFrame(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);

    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("elementSearchField"));
    searchField_->setPlaceholderText(tr("Symbol or name…"));
    searchField_->setAccessibleName(tr("Search by symbol or name"));
    layout->addWidget(searchField_);

    resultList_ = new QListWidget(this);
    resultList_->setObjectName(QStringLiteral("elementSearchResults"));
    resultList_->setAccessibleName(tr("Matching elements"));
    layout->addWidget(resultList_);

    noResultsLabel_ = new QLabel(tr("No element found"), this);
    noResultsLabel_->setObjectName(QStringLiteral("elementSearchNoResults"));
    noResultsLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::secondaryText));
    noResultsLabel_->hide();
    layout->addWidget(noResultsLabel_);

    // The list is refiltered on every keystroke. A single gesture can fire both itemClicked and
    // itemActivated; the chosen_ flag turns the second one into a no-op.
    connect(searchField_, &QLineEdit::textChanged, this, &ElementSearchPopover::filterElements);
    connect(searchField_, &QLineEdit::returnPressed, this, &ElementSearchPopover::chooseCurrent);
    connect(resultList_, &QListWidget::itemClicked, this, &ElementSearchPopover::chooseCurrent);
    connect(resultList_, &QListWidget::itemActivated, this, &ElementSearchPopover::chooseCurrent);
    // Routes the field's key presses to eventFilter before the field sees them.
    searchField_->installEventFilter(this);

    setFixedWidth(kWidth);
    // The empty query fills the list with the whole table before the first keystroke.
    filterElements(QString());
    searchField_->setFocus(Qt::PopupFocusReason);
}

ElementSearchPopover::~ElementSearchPopover() = default;

void ElementSearchPopover::filterElements(const QString& text)
{
    // Clearing also drops the current item, so no row is current after a refilter until the user
    // moves or clicks.
    resultList_->clear();
    const QString query = text.trimmed().toLower();

    std::vector<RankedElement> kept;
    for (const core::ElementTableEntry& entry : core::elementTable()) {
        // Both sides are lower-cased, so "CL", "cl" and "Cl" all match the same entry.
        const QString symbol = QString::fromStdString(entry.symbol).toLower();
        const QString name = QString::fromStdString(entry.name).toLower();
        if (const std::optional<int> rank = matchRank(query, symbol, name)) {
            kept.push_back({*rank, &entry});
        }
    }
    // Within a rank the table's order, by atomic number, stays.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const RankedElement& a, const RankedElement& b) { return a.rank < b.rank; });

    for (const RankedElement& element : kept) {
        const QString symbol = QString::fromStdString(element.entry->symbol);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 — %2").arg(symbol, QString::fromStdString(element.entry->name)), resultList_);
        // The role keeps the symbol in its table case, and chooseCurrent emits that form rather
        // than the lower-cased one.
        item->setData(Qt::UserRole, symbol);
    }

    // An empty query keeps the list visible even when nothing matched. The label appears only for
    // typed text with no matches.
    const bool noResults = kept.empty() && !query.isEmpty();
    noResultsLabel_->setVisible(noResults);
    resultList_->setVisible(!noResults);
    // Resizes the popup so its height follows the number of results.
    adjustSize();
}

void ElementSearchPopover::chooseCurrent()
{
    const QListWidgetItem* item = resultList_->currentItem();
    // chosen_ blocks a second emit. A null item is the usual state right after typing, so Return
    // does nothing until a row is made current.
    if (chosen_ || !item) {
        return;
    }
    chosen_ = true;
    emit elementChosen(item->data(Qt::UserRole).toString());
    close();
}

bool ElementSearchPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchField_ && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored so keypad arrows count as plain. Shift+Down and other
        // combinations go on to the field.
        const bool plain = (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && moveCurrentRow(keyEvent->key())) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Up and Down walk the results from the field, so the user never has to leave it.
bool ElementSearchPopover::moveCurrentRow(int key)
{
    const int rows = resultList_->count();
    // Other keys, and any key while the list is empty, return false so the field handles them.
    if ((key != Qt::Key_Down && key != Qt::Key_Up) || rows == 0) {
        return false;
    }
    const int current = resultList_->currentRow();
    int next = 0;
    if (current < 0) {
        next = key == Qt::Key_Down ? 0 : rows - 1;
    } else {
        // Example with 5 rows: Down at row 4 stays at 4, and Up at row 0 stays at 0, with no wrap.
        // With no current row, Down picks row 0 and Up picks row 4.
        next = key == Qt::Key_Down ? std::min(current + 1, rows - 1) : std::max(current - 1, 0);
    }
    resultList_->setCurrentRow(next);
    return true;
}

}  // namespace ui_qt
