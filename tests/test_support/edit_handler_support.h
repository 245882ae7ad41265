#pragma once

#include "tests/test_support/tab_test_support.h"

#include "core/document/document.h"
#include "ui_qt/bond_palette.h"
#include "ui_qt/element_palette.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Tabs whose tools are chosen on the real palettes, as a user would.
class EditHandlerFixture : public TabManagerFixture {
protected:
    ui_qt::DrawingCanvas& canvas() { return *session(0).canvas; }
    core::Structure& structure() { return document(0).structure; }

    void chooseElement(const QString& symbol) { window->elementSidebar->selectElementFromSearch(symbol); }

    void chooseBondTool(core::BondType type)
    {
        if (window->bondSidebar->activeBondType() == type)
            return;
        for (ui_qt::BondIconButton* button : window->bondSidebar->findChildren<ui_qt::BondIconButton*>()) {
            if (button->bondType() == type)
                button->click();
        }
    }

    void chooseRingTool()
    {
        if (!window->bondSidebar->ringTemplateMode())
            window->bondSidebar->findChild<ui_qt::RingTemplateButton*>()->click();
    }

    void chooseSelectionTool() { window->bondSidebar->findChild<ui_qt::SelectionToolButton*>()->click(); }

    // The id of the atom placed by a click with the given element at the point.
    core::AtomId clickAtom(const QString& element, QPointF point)
    {
        chooseElement(element);
        const core::AtomId next = structure().nextAtomId;
        emit canvas().canvasClicked(point);
        return next;
    }

    // The lines of the first tab's recovery journal.
    std::vector<std::string> journalLines()
    {
        std::ifstream in(document(0).journalPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string lastJournalLine()
    {
        const std::vector<std::string> lines = journalLines();
        return lines.empty() ? std::string() : lines.back();
    }

    // Centre of the ghost atom the canvas shows, if it shows one.
    std::optional<QPointF> ghostCandidate()
    {
        for (QGraphicsItem* item : canvas().scene()->items()) {
            auto* group = dynamic_cast<QGraphicsItemGroup*>(item);
            if (!group || group->parentItem())
                continue;
            for (QGraphicsItem* child : group->childItems()) {
                if (auto* circle = qgraphicsitem_cast<QGraphicsEllipseItem*>(child))
                    return circle->rect().center();
            }
        }
        return std::nullopt;
    }
};

// The bond between two atoms, if any.
inline const core::BondRecord* bondBetween(const core::Structure& structure, core::AtomId a, core::AtomId b)
{
    for (const auto& [id, bond] : structure.bonds) {
        if ((bond.begin == a && bond.end == b) || (bond.begin == b && bond.end == a))
            return &bond;
    }
    return nullptr;
}

}  // namespace test_support
