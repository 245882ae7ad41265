#include "app/session_restore.h"
#include "app/startup.h"
#include "app/tab_manager.h"

#include "ui_qt/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::configureApplication();
    const auto journals = app::collectRecoverableJournals();

    ui_qt::MainWindow window;
    // The window owns the manager and destroys it, flushing the journals once more.
    auto* manager = new app::TabManager(&window, &window);
    window.show();
    app::offerSessionRestore(&window, *manager, journals);
    return application.exec();
}
