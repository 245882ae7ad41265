/*
 * Tests the two modal prompts by arranging an answer before calling the blocking ask function. A
 * zero-delay timer fires inside the prompt's own modal loop and finds the box as the active modal
 * widget. It then clicks a button, presses a key or closes the box. The tests check each prompt's
 * texts, icon and default button, and which choice each kind of answer returns.
 */
#include "ui_qt/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ui_qt::SessionRestoreChoice;
using ui_qt::UnsavedTabChoice;

// Runs `answer` on the prompt once its modal loop is running. A prompt that did
// not open leaves nothing to answer, so the check fails instead of hanging.
void answerPrompt(std::function<void(QMessageBox&)> answer)
{
    // A zero-delay timer runs only when an event loop next processes events, which here is the
    // modal loop started by the ask call that follows.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // ASSERT_NE here returns only from this lambda, not from the test.
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

// Finds a button by its exact visible text; when no button matches, it records a failure and
// returns null.
QAbstractButton* buttonLabelled(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return button;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// click and press wrap an answer as a value, so case tables can hold it.
std::function<void(QMessageBox&)> click(const QString& text)
{
    return [text](QMessageBox& box) { buttonLabelled(box, text)->click(); };
}

std::function<void(QMessageBox&)> press(Qt::Key key)
{
    return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
}

TEST(Prompts, RestorePromptCountsTheStructures)
{
    struct Case {
        int count;
        const char* text;
    };
    const Case cases[] = {{1, "One structure from your last session can be restored."},
                          {0, "0 structures from your last session can be restored."},
                          {3, "3 structures from your last session can be restored."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // c is captured by reference. It outlives the lambda because the ask call below returns
        // only after the answer has run.
        answerPrompt([&c](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Restore Previous Session");
            EXPECT_EQ(box.text().toStdString(), c.text);
            EXPECT_EQ(box.informativeText(), "Discarding removes them permanently.");
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            buttonLabelled(box, "Restore")->click();
        });
        EXPECT_EQ(ui_qt::askRestorePreviousSession(nullptr, c.count), SessionRestoreChoice::Restore);
    }
}

TEST(Prompts, RestorePromptDiscardsOnlyThroughItsDiscardButton)
{
    answerPrompt(click("Discard"));
    EXPECT_EQ(ui_qt::askRestorePreviousSession(nullptr, 2), SessionRestoreChoice::Discard);

    // Return activates the default button, which is expected to be Restore.
    answerPrompt(press(Qt::Key_Return));
    EXPECT_EQ(ui_qt::askRestorePreviousSession(nullptr, 2), SessionRestoreChoice::Restore);

    // Escape has no button to press; a box ended from outside is dismissed.
    answerPrompt([](QMessageBox& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        box.reject();
    });
    EXPECT_EQ(ui_qt::askRestorePreviousSession(nullptr, 2), SessionRestoreChoice::Dismissed);
}

TEST(Prompts, ClosePromptQuotesTheTabNameLiterally)
{
    answerPrompt([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Close Tab");
        // The name is quoted and its markup kept literally, since the text format is plain.
        EXPECT_EQ(box.text().toStdString(), "\"<b>benzene</b>.tsfm\" has unsaved changes.");
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Cancel));
        box.button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(ui_qt::askSaveBeforeClosingTab(nullptr, "<b>benzene</b>.tsfm"), UnsavedTabChoice::Cancel);
}

TEST(Prompts, ClosePromptNeverLosesEditsUnlessToldTo)
{
    struct Case {
        const char* how;
        std::function<void(QMessageBox&)> answer;
        UnsavedTabChoice choice;
    };
    // Only Save and Don't Save give anything other than Cancel; Enter lands on Cancel because
    // Cancel is the default button.
    const Case cases[] = {
        {"Save", click("Save"), UnsavedTabChoice::Save},
        {"Don't Save", click("Don't Save"), UnsavedTabChoice::DontSave},
        {"Enter", press(Qt::Key_Return), UnsavedTabChoice::Cancel},
        {"Escape", press(Qt::Key_Escape), UnsavedTabChoice::Cancel},
        {"close button", [](QMessageBox& box) { box.close(); }, UnsavedTabChoice::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        answerPrompt(c.answer);
        EXPECT_EQ(ui_qt::askSaveBeforeClosingTab(nullptr, "Untitled"), c.choice);
    }
}

}  // namespace
