/*
 * Tests the copy-InChIKey action on the current tab. When a key can be made it lands on the
 * clipboard, and a notice with the Changed tone is expected when the drawing holds wedges or
 * hashes that name no stereocentre, or pinned hydrogen counts. When no key can be made, the
 * clipboard keeps its old text and a notice with the Refused tone says why. SetUp seeds the
 * clipboard with a known string so a test can tell whether the action wrote, and TearDown closes
 * notices left open. The drawing helpers run commands on whichever tab is current, so each newTab
 * sends later drawing there.
 */
#include "app/tab_manager.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/inchi/inchi_bridge.h"
#include "tests/test_support/tab_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include <functional>

namespace {

// Sentinel clipboard text; finding it after the action means nothing was copied.
constexpr auto kUntouched = "left on the clipboard before";

class CopyInchiKey : public test_support::TabManagerFixture {
protected:
    void SetUp() override
    {
        test_support::TabManagerFixture::SetUp();
        QGuiApplication::clipboard()->setText(kUntouched);
    }

    void TearDown() override
    {
        // Closes notices a test left open, for instance one whose assertion stopped it before its
        // own close.
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
        test_support::TabManagerFixture::TearDown();
    }

    // The drawing helpers below edit the current tab's document.
    core::Document& current() { return *manager->currentSession().document; }

    core::AtomId place(const char* symbol, double x, double y)
    {
        current().execute(std::make_unique<core::PlaceAtomCommand>(&current().structure, symbol, x, y));
        // Relies on the placed atom having taken the id just before the structure's next one.
        return current().structure.nextAtomId - 1;
    }

    void bond(core::AtomId begin, core::AtomId end, core::BondType type = core::BondType::Single)
    {
        current().execute(std::make_unique<core::PlaceBondCommand>(&current().structure, begin, end, type));
    }

    void pinHydrogens(core::AtomId atom, std::uint32_t count)
    {
        core::AtomPropertyOverrides overrides;
        overrides.implicitHCount = count;
        current().execute(std::make_unique<core::SetAtomPropertiesCommand>(&current().structure, atom, overrides));
    }

    // C-C-O, a drawing the key describes fully.
    void drawEthanol()
    {
        const auto first = place("C", 100.0, 100.0);
        const auto second = place("C", 160.0, 135.0);
        bond(first, second);
        bond(second, place("O", 220.0, 100.0));
    }

    // Reads the tone from the NoticeWindow behind the notice widget.
    static ui_qt::NoticeTone toneOf(QWidget* notice) { return qobject_cast<ui_qt::NoticeWindow*>(notice)->tone(); }
};

TEST_F(CopyInchiKey, KeyOfADrawingItDescribesFullyIsCopiedWithoutANotice)
{
    drawEthanol();

    window->copyInchiKeyAction->trigger();

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "LFQSCWFLJHTTHZ-UHFFFAOYSA-N");
    // A drawing the key covers fully gives no notice at all.
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
}

TEST_F(CopyInchiKey, NamesWhatTheCopiedKeyDoesNotDescribe)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        QString key;
        QString text;
    };
    // Each case draws something the key leaves out. The expected key is computed from an InChI
    // string through inchiToInchiKey rather than written out.
    const Case cases[] = {
        {"a wedge on ethane",
         [&] { bond(place("C", 100.0, 100.0), place("C", 170.0, 100.0), core::BondType::Wedge); },
         QString::fromStdString(core::inchiToInchiKey("InChI=1S/C2H6/c1-2/h1-2H3")),
         "The key is on the clipboard. It does not describe everything on the canvas: 1 wedge or hash bond "
         "that names no stereocentre."},
        {"a carbon held at two hydrogens", [&] { pinHydrogens(place("C", 100.0, 100.0), 2); },
         QString::fromStdString(core::inchiToInchiKey("InChI=1S/CH2/h1H2")),
         "The key is on the clipboard. It does not describe everything on the canvas: 1 atom with a pinned "
         "hydrogen count."},
        {"both",
         [&] {
             // One centre carries a wedge, a hash and a pinned count of one hydrogen, so the
             // notice lists 1 atom and 2 bonds in one sentence.
             const auto centre = place("C", 100.0, 100.0);
             bond(centre, place("C", 170.0, 100.0), core::BondType::Wedge);
             bond(centre, place("C", 65.0, 160.0), core::BondType::Hash);
             pinHydrogens(centre, 1);
         },
         QString::fromStdString(core::inchiToInchiKey("InChI=1S/C3H7/c1-3-2/h3H,1-2H3")),
         "The key is on the clipboard. It does not describe everything on the canvas: 1 atom with a pinned "
         "hydrogen count and 2 wedge and hash bonds that name no stereocentre."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tab and a reset clipboard for each case keep one case's drawing or key from
        // leaking into the next.
        manager->newTab();
        QGuiApplication::clipboard()->setText(kUntouched);
        c.draw();

        window->copyInchiKeyAction->trigger();

        // 27 is the length of a standard InChIKey; checking it first shows the expected value is a
        // whole key and not an empty or error result.
        ASSERT_EQ(c.key.size(), 27);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.key);
        const auto notices = test_support::visibleNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0]->windowTitle(), "InChIKey Copied");
        EXPECT_EQ(notices[0]->accessibleDescription(), c.text);
        EXPECT_EQ(toneOf(notices[0]), ui_qt::NoticeTone::Changed);
        // Closed here so the next case again finds exactly one notice.
        notices[0]->close();
    }
}

TEST_F(CopyInchiKey, SaysWhyThereIsNoKeyAndLeavesTheClipboardAlone)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        QString text;
    };
    const Case cases[] = {
        {"an empty canvas", [] {}, "There is nothing on the canvas to identify."},
        {"a mass number past the InChI library's field",
         [&] {
             // The isotope is set through the same command pinHydrogens uses, on a freshly placed
             // carbon.
             core::AtomPropertyOverrides heavy;
             heavy.isotope = 9900;
             current().execute(std::make_unique<core::SetAtomPropertiesCommand>(&current().structure,
                                                                                place("C", 0.0, 0.0), heavy));
         },
         "An InChIKey could not be produced for this structure. InChI does not describe every molecule that can "
         "be drawn."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->newTab();
        c.draw();

        window->copyInchiKeyAction->trigger();

        // A refusal leaves the sentinel text in place.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), kUntouched);
        const auto notices = test_support::visibleNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0]->windowTitle(), "No InChIKey");
        EXPECT_EQ(notices[0]->accessibleDescription(), c.text);
        EXPECT_EQ(toneOf(notices[0]), ui_qt::NoticeTone::Refused);
        notices[0]->close();
    }
}

TEST_F(CopyInchiKey, WorksOnTheCurrentTabWhileItIsBusy)
{
    drawEthanol();
    manager->newTab();
    place("O", 100.0, 100.0);
    // Marks the second tab, which is the current one, as busy; the action must still copy from it.
    session(1).busy = true;

    window->copyInchiKeyAction->trigger();

    // The expected key belongs to the lone oxygen in the current tab, not to tab 0's ethanol.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "XLYOFNOQVPJJNP-UHFFFAOYSA-N");
    // Cleared again so teardown sees the tab idle.
    session(1).busy = false;
}

}  // namespace
