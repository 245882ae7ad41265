/*
 * Helpers shared by the tab tests: a fixture that builds a main window with a tab manager over a
 * fresh recovery folder, lookups of the notice windows left visible, and comparisons between what
 * a canvas draws and what a structure holds. SetUp runs the data-home setup before it creates the
 * window, so anything the window or manager reads from the data folder sees the temporary one.
 * TearDown destroys the window before it restores the environment. Drawn and expected labels are
 * both rounded to hundredths and sorted, so two lists compare equal whatever the scene order and
 * despite small floating-point drift.
 */
#pragma once

#include "app/tab_manager.h"

#include "tests/test_support/temporary_data_home.h"

#include "ui_qt/drawing_canvas.h"
#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"
#include "ui_qt/prompts.h"

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QStringList>
#include <QTabWidget>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A main window with its tab manager over an empty recovery folder.
class TabManagerFixture : public TemporaryDataHome {
protected:
    void SetUp() override
    {
        TemporaryDataHome::SetUp();
        window = std::make_unique<ui_qt::MainWindow>();
        // The window is passed for both arguments; TearDown only resets the window and never
        // deletes manager, so the fixture keeps a raw pointer it does not free itself.
        manager = new app::TabManager(window.get(), window.get());
    }

    void TearDown() override
    {
        // The window goes first, while XDG_DATA_HOME still points at the temporary folder, so
        // teardown work done by the window or anything it owns never reaches the real data folder.
        window.reset();
        TemporaryDataHome::TearDown();
    }

    // at() throws std::out_of_range for an index past the last session, so a bad index fails the
    // test rather than reading past the end; the stored pointer is dereferenced without a null
    // check.
    app::TabManager::TabSession& session(std::size_t index) { return *manager->tabSessions().at(index); }
    core::Document& document(std::size_t index) { return *session(index).document; }

    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window->tabs->count(); ++i)
            texts << window->tabs->tabText(i);
        return texts;
    }

    std::unique_ptr<ui_qt::MainWindow> window;
    app::TabManager* manager = nullptr;
};

// Hidden notices are skipped, so a notice that was closed no longer counts even if its widget
// still exists.
inline QList<QWidget*> visibleNotices()
{
    QList<QWidget*> notices;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ui_qt::NoticeWindow*>(widget) && widget->isVisible())
            notices << widget;
    }
    return notices;
}

inline QStringList noticeTitles()
{
    QStringList titles;
    for (QWidget* notice : visibleNotices())
        titles << notice->windowTitle();
    return titles;
}

// A notice carries its message as its accessible description.
inline QStringList noticeTexts()
{
    QStringList texts;
    for (QWidget* notice : visibleNotices())
        texts << notice->accessibleDescription();
    return texts;
}

// After a test that ran background jobs: waits for them, lets their results
// arrive, and closes the notices they left open.
inline void finishJobsAndCloseNotices()
{
    // Waiting has to come first: processing events before the jobs finish would miss results they
    // post afterwards and leave their notices open after the loop.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    for (QWidget* notice : visibleNotices())
        notice->close();
}

using DrawnLabel = std::pair<std::string, std::pair<long, long>>;

// Scales to hundredths and rounds to the nearest integer, so (1.234, 5.678) becomes (123, 568);
// points closer together than about a hundredth compare equal.
inline std::pair<long, long> roundedPoint(double x, double y)
{
    return {std::lround(x * 100), std::lround(y * 100)};
}

// Every atom's main label as drawn: its text and centre. Sub-labels carry a tag.
inline std::vector<DrawnLabel> drawnAtomLabels(const ui_qt::DrawingCanvas& canvas)
{
    std::vector<DrawnLabel> labels;
    for (QGraphicsItem* item : canvas.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        // Only text items at z-value 1 count as main labels; a true value in data slot 1 is the
        // sub-label tag, so those items are skipped.
        if (!text || text->zValue() != 1.0 || text->data(1).toBool())
            continue;
        // The centre of the text's bounds in scene coordinates, which expectedAtomLabels compares
        // against raw atom x and y.
        const QPointF centre = text->sceneBoundingRect().center();
        labels.push_back({text->text().toStdString(), roundedPoint(centre.x(), centre.y())});
    }
    // Sorting by text and then by point makes the result independent of scene item order, so it
    // equals expectedAtomLabels whenever the same labels sit at the same rounded places.
    std::sort(labels.begin(), labels.end());
    return labels;
}

inline std::vector<DrawnLabel> expectedAtomLabels(const core::Structure& structure)
{
    std::vector<DrawnLabel> labels;
    // Each atom adds one entry, so a drawing that misses or duplicates a label makes the two lists
    // differ.
    for (const auto& [id, atom] : structure.atoms)
        labels.push_back({atom.symbol, roundedPoint(atom.x, atom.y)});
    std::sort(labels.begin(), labels.end());
    return labels;
}

inline int drawnLineCount(const ui_qt::DrawingCanvas& canvas)
{
    const auto items = canvas.scene()->items();
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](QGraphicsItem* item) {
        // Lines inside an item group are excluded, so only top-level line items are counted.
        return dynamic_cast<QGraphicsLineItem*>(item) && !item->group();
    }));
}

}  // namespace test_support
