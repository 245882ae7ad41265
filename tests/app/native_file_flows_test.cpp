/*
 * Drives the tab manager's save and open flows for native files from start to finish, with the
 * Save As and Open dialogs replaced by functions that return prepared paths. Each test sets those
 * answers, then calls the manager or triggers a window action. It then checks tab titles, the
 * modified flag, the notices shown, the files on disk and the first journal line. SetUp installs
 * the answering functions and clears their state; TearDown restores the real dialogs and closes
 * leftover notices, so no test sees another's answers or notices.
 */
#include "app/file_dialogs.h"
#include "app/native_file_flows.h"
#include "app/native_path.h"
#include "app/tab_manager.h"

#include "tests/test_support/edit_script.h"
#include "tests/test_support/modal_answer.h"
#include "tests/test_support/tab_test_support.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>

#include <sys/stat.h>

#include <fstream>

namespace {

// What the next Save As and Open dialogs answer.
QString savePathAnswer;
QString openPathAnswer;
// Counts Save As prompts, so a test can tell a save in place (no prompt) from one that asked for a
// path.
int saveDialogCount = 0;

// An empty answer is what a cancelled dialog returns; the failed-save and close-prompt tests rely
// on that.
QString answerSave(QWidget*)
{
    ++saveDialogCount;
    return savePathAnswer;
}

QString answerOpen(QWidget*)
{
    return openPathAnswer;
}

class NativeFileFlows : public test_support::TabManagerFixture {
protected:
    void SetUp() override
    {
        test_support::TabManagerFixture::SetUp();
        // Every path used in these tests is built under this folder, so an invalid one stops the
        // test early.
        ASSERT_TRUE(files.isValid());
        // The dialog hooks are function pointers, so the manager's flows call these answers
        // instead of showing a dialog.
        app::askSaveStructurePath = &answerSave;
        app::askOpenStructurePath = &answerOpen;
        savePathAnswer.clear();
        openPathAnswer.clear();
        saveDialogCount = 0;
    }

    void TearDown() override
    {
        // The real dialogs are put back so that later tests outside this fixture are unaffected.
        app::askSaveStructurePath = &app::saveStructureDialog;
        app::askOpenStructurePath = &app::openStructureDialog;
        // Notices are closed before the base TearDown, so one left by a failing check does not
        // show up in the next test's notice lists.
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
        test_support::TabManagerFixture::TearDown();
    }

    std::filesystem::path filePath(const std::string& name) const
    {
        return std::filesystem::path(files.path().toStdString()) / name;
    }

    void writeFile(const std::filesystem::path& path, const std::string& text) const
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // One placed atom is enough to mark the document modified again.
    void addNitrogen(std::size_t index)
    {
        document(index).execute(
            std::make_unique<core::PlaceAtomCommand>(&document(index).structure, "N", 500.0, 500.0));
    }

    QTemporaryDir files;
};

TEST_F(NativeFileFlows, SaveAndReopenGivesTheSameDrawing)
{
    test_support::drawSampleSession(document(0));
    savePathAnswer = app::qstringFromPath(filePath("ring.tsfm"));

    ASSERT_TRUE(manager->save(session(0)));
    // The tab takes its title from the file name without its extension.
    EXPECT_EQ(tabTexts(), QStringList{"ring"});
    EXPECT_FALSE(document(0).isModified());

    // A second save goes to the same file without asking.
    addNitrogen(0);
    ASSERT_TRUE(manager->save(session(0)));
    // The second save goes to the known file, so the dialog count stays at 1.
    EXPECT_EQ(saveDialogCount, 1);
    const core::NativeFileContent drawn = document(0).nativeContent();

    manager->closeTab(0);
    // openFile returns 0 on success. Closing the only tab leaves an untitled one in its place, so
    // the opened file arrives as a second tab and becomes current.
    ASSERT_EQ(manager->openFile(filePath("ring.tsfm")), 0);
    ASSERT_EQ(window->tabs->count(), 2);
    EXPECT_EQ(window->tabs->currentIndex(), 1);
    EXPECT_EQ(window->tabName(1), "ring");
    EXPECT_EQ(document(1).nativeContent().atoms, drawn.atoms);
    EXPECT_EQ(document(1).nativeContent().bonds, drawn.bonds);
    EXPECT_EQ(test_support::drawnAtomLabels(*session(1).canvas),
              test_support::expectedAtomLabels(document(1).structure));
    EXPECT_FALSE(document(1).isModified());
    // The journal of the opened tab names its file.
    std::ifstream journal(document(1).journalPath);
    std::string firstLine;
    std::getline(journal, firstLine);
    EXPECT_EQ(firstLine, "NATIVE_SOURCE " + filePath("ring.tsfm").string());
}

TEST_F(NativeFileFlows, OpeningAFileAlreadyOpenShowsItsTab)
{
    test_support::drawSampleSession(document(0));
    savePathAnswer = app::qstringFromPath(filePath("held.tsfm"));
    ASSERT_TRUE(manager->save(session(0)));

    // Another spelling of the same file, while its tab is current.
    std::filesystem::create_directory(filePath("sub"));
    // The path with "sub/.." names the saved file, so no tab is added and a notice says it is
    // already open in the current tab.
    ASSERT_EQ(manager->openFile(filePath("sub") / ".." / "held.tsfm"), 0);
    EXPECT_EQ(window->tabs->count(), 1);
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"Already Open"});
    EXPECT_EQ(test_support::noticeTexts(), QStringList{"\"held\" is already open in this tab."});
    for (QWidget* notice : test_support::visibleNotices())
        notice->close();

    // From another tab it only switches back, here through a link to the file.
    std::filesystem::create_symlink(filePath("held.tsfm"), filePath("link.tsfm"));
    manager->newTab();
    // Opening through a symbolic link from another tab switches back to the file's tab, with no
    // notice.
    ASSERT_EQ(manager->openFile(filePath("link.tsfm")), 0);
    EXPECT_EQ(window->tabs->count(), 2);
    EXPECT_EQ(window->tabs->currentIndex(), 0);
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
}

TEST_F(NativeFileFlows, FailedOpenAddsNoTabAndNamesTheReason)
{
    struct Case {
        std::string content;
        int status;
        QString reason;
    };
    // Status codes: 2 not a structure file, 3 a format this version cannot read, 4 readable but
    // invalid or too large (an unknown element, a count of a million atoms), 5 damaged or cut
    // short (two atoms announced, none given).
    const std::vector<Case> cases = {
        {"", 2, "This is not a Tessaform structure file."},
        {"KESTRAVIN_NATIVE 3\n", 3, "This file uses a structure format this version cannot read."},
        {"KESTRAVIN_NATIVE 2\nATOM_COUNT 1\nATOM 1 Xx 0 0 _ _ _ _\nBOND_COUNT 0\nMETADATA_COUNT 0\n", 4,
         "This file is readable but does not describe a valid structure, or describes one larger than this "
         "editor can open."},
        {"KESTRAVIN_NATIVE 2\nATOM_COUNT 1000000\n", 4,
         "This file is readable but does not describe a valid structure, or describes one larger than this "
         "editor can open."},
        {"KESTRAVIN_NATIVE 2\nATOM_COUNT 2\n", 5, "This file is damaged or incomplete and cannot be read."},
        {"KESTRAVIN_NATIVE 2\nATOM_COUNT 0\nBOND_COUNT 0\nMETADATA_COUNT 1\ncut sh", 5,
         "This file is damaged or incomplete and cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        writeFile(filePath("bad.tsfm"), c.content);
        EXPECT_EQ(manager->openFile(filePath("bad.tsfm")), c.status);
        EXPECT_EQ(app::couldNotOpenReason(c.status), c.reason);
    }
    // A missing file gives status 1; a code outside the known ones gets the generic "could not be
    // read" text.
    EXPECT_EQ(manager->openFile(filePath("missing.tsfm")), 1);
    EXPECT_EQ(app::couldNotOpenReason(1), "The file could not be opened.");
    EXPECT_EQ(app::couldNotOpenReason(42), "The file could not be read.");
    EXPECT_EQ(window->tabs->count(), 1);
    // The untitled numbering is untouched.
    manager->newTab();
    EXPECT_EQ(window->tabName(1), "Untitled 2");
}

TEST_F(NativeFileFlows, OpenMenuShowsCouldNotOpenBox)
{
    writeFile(filePath("plain.tsfm"), "hello\n");
    openPathAnswer = app::qstringFromPath(filePath("plain.tsfm"));
    QString title;
    QString text;
    // Like answerNextMessageBox, but the title and text are copied out before the box is closed;
    // the timer runs inside the modal box's event loop.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &title, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        poll->deleteLater();
        poll->stop();
        box->done(0);
    });
    poll->start(10);
    // The trigger returns only after the box has been answered, so title and text are set by the
    // time they are checked.
    window->openAction->trigger();
    EXPECT_EQ(title, "Could Not Open");
    EXPECT_EQ(text, "This is not a Tessaform structure file.");
    EXPECT_EQ(window->tabs->count(), 1);
}

TEST_F(NativeFileFlows, FailedSaveLeavesTheDocumentModifiedAndSaysSo)
{
    test_support::drawSampleSession(document(0));
    // A path inside a folder that does not exist makes the write fail.
    savePathAnswer = app::qstringFromPath(filePath("no-such-folder") / "x.tsfm");

    EXPECT_FALSE(manager->save(session(0)));
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Save"});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{"The structure could not be written to disk. The folder it was to go in does not exist. "
                          "Your edits are unchanged. Choose a folder that exists."});
    EXPECT_TRUE(document(0).isModified());
    // A failed save does not adopt the path: the file path stays unset and the tab keeps its
    // untitled name.
    EXPECT_FALSE(session(0).filePath);
    EXPECT_EQ(window->tabName(0), "Untitled");

    // A folder or a pipe in the target's place stays as it was.
    std::filesystem::create_directories(filePath("taken.tsfm") / "inside");
    // A named pipe in place of the file checks a second kind of non-file target next to the
    // folder.
    ASSERT_EQ(::mkfifo(filePath("pipe.tsfm").c_str(), 0644), 0);
    for (const char* taken : {"taken.tsfm", "pipe.tsfm"}) {
        SCOPED_TRACE(taken);
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
        savePathAnswer = app::qstringFromPath(filePath(taken));
        EXPECT_FALSE(manager->save(session(0)));
        EXPECT_EQ(
            test_support::noticeTexts(),
            QStringList{"The structure could not be written to disk. That name belongs to a folder, a device "
                        "or a pipe, not to a file. Your edits are unchanged. Choose another name."});
    }
    // The folder with its content and the pipe are both still there afterwards, so a failed save
    // leaves what stood at the target as it was.
    EXPECT_TRUE(std::filesystem::is_directory(filePath("taken.tsfm") / "inside"));
    EXPECT_EQ(std::filesystem::status(filePath("pipe.tsfm")).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(document(0).isModified());

    // A cancelled dialog is no save either.
    savePathAnswer.clear();
    // An empty answer cancels Save As, and save reports false.
    EXPECT_FALSE(manager->save(session(0)));
}

TEST_F(NativeFileFlows, FailedSaveInPlaceLeadsToSaveAsWhichAdoptsTheNewFile)
{
    test_support::drawSampleSession(document(0));
    std::filesystem::create_directory(filePath("gone"));
    savePathAnswer = app::qstringFromPath(filePath("gone") / "old.tsfm");
    ASSERT_TRUE(manager->save(session(0)));
    // Removing the folder makes the next save in place fail, which leads to a second Save As
    // prompt.
    std::filesystem::remove_all(filePath("gone"));
    addNitrogen(0);

    savePathAnswer = app::qstringFromPath(filePath("new.tsfm"));
    EXPECT_TRUE(manager->save(session(0)));
    EXPECT_EQ(saveDialogCount, 2);
    EXPECT_TRUE(test_support::noticeTexts().contains(
        "The structure could not be written to its previous location. The folder it was to go in does not exist. "
        "Your edits are unchanged. Choose where to save it."));
    // The new file is adopted: the file path, the tab title and the modified flag all follow the
    // successful save.
    EXPECT_EQ(session(0).filePath, filePath("new.tsfm"));
    EXPECT_EQ(tabTexts(), QStringList{"new"});
    EXPECT_FALSE(document(0).isModified());
}

TEST_F(NativeFileFlows, SaveAsOntoAnotherTabsFileIsRefused)
{
    test_support::drawSampleSession(document(0));
    savePathAnswer = app::qstringFromPath(filePath("first.tsfm"));
    ASSERT_TRUE(manager->save(session(0)));
    const auto writtenBefore = std::filesystem::last_write_time(filePath("first.tsfm"));

    manager->newTab();
    addNitrogen(1);
    // savePathAnswer still names the first tab's file, so Save As from tab 1 targets it and is
    // refused.
    EXPECT_FALSE(manager->saveAs(session(1)));
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"Already Open"});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{"Another tab is already saving to this file. Choose a different "
                          "name, or continue working in that tab."});
    // The unchanged write time shows the file was not touched.
    EXPECT_EQ(std::filesystem::last_write_time(filePath("first.tsfm")), writtenBefore);
    EXPECT_TRUE(document(1).isModified());

    // Onto its own file a tab may save as often as it likes.
    EXPECT_TRUE(manager->saveAs(session(0)));
}

TEST_F(NativeFileFlows, SaveInTheClosePromptClosesOnlyOnceSaved)
{
    // The edit makes the document modified, so closing the tab brings up the save prompt.
    addNitrogen(0);
    manager->newTab();
    window->tabs->setCurrentIndex(0);

    // Save As cancelled: the tab stays.
    const test_support::MessageBoxAnswer save("Save");
    manager->closeTab(0);
    EXPECT_EQ(window->tabs->count(), 2);

    savePathAnswer = app::qstringFromPath(filePath("kept.tsfm"));
    // With a path prepared this time, the save succeeds and the tab closes.
    const test_support::MessageBoxAnswer saveAgain("Save");
    manager->closeTab(0);
    EXPECT_EQ(window->tabs->count(), 1);
    EXPECT_TRUE(std::filesystem::exists(filePath("kept.tsfm")));
}

}  // namespace
