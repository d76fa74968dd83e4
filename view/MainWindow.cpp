#include "view/MainWindow.h"

#include "view/dialogs/SettingsDialog.h"

#include <QApplication>
#include <QCloseEvent>

namespace Dazorez {

std::shared_ptr<MainWindow> MainWindow::instance()
{
    static std::shared_ptr<MainWindow> window;
    if (!window) {
        // A window left at exit after the application object is gone cannot be destroyed any more.
        window.reset(new MainWindow(), [](MainWindow* w) {
            if (QCoreApplication::instance())
                delete w;
        });
        window->initialize();
    }
    return window;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setupUi(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::initialize()
{
    optionsNoteTab->initialize();
}

void MainWindow::showSettingsDialog(int tabIndex)
{
    execSettingsDialog(this, tabIndex);
}

void MainWindow::showSettingsDialog()
{
    showSettingsDialog(-1);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    optionsNoteTab->savePendingNote();
    QMainWindow::closeEvent(event);
}

} // namespace Dazorez
