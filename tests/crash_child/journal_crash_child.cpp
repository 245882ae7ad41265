// Helper process for the crash test: draws the sample session into a document
// bound to a journal in the recovery folder, reports the journal's path and then
// waits to be killed.
#include "app/journaled_document.h"
#include "app/native_path.h"
#include "tests/test_support/edit_script.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessaform"));
    app::JournaledDocument journaled = app::newDocumentWithJournal();
    if (!journaled.journalLock)
        return 1;
    test_support::drawSampleSession(*journaled.document);
    std::printf("%s\n", journaled.document->journalPath.c_str());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
