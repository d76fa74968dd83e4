#pragma once

#include "ui_MainWindow.h"

#include <QMainWindow>

#include <memory>

namespace Dazorez {

// The program's main window. So far it holds the notes page and opens the settings dialog; the
// rest of its tabs and menus come with their parts.
class MainWindow : public QMainWindow, public Ui::MainWindow
{
    Q_OBJECT
public:
    // The one main window, created and wired on the first call, also when that call comes from a
    // dialog during start-up.
    static std::shared_ptr<MainWindow> instance();

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

public slots:
    // Runs the settings dialog over the main window on that tab (-1: the first).
    void showSettingsDialog(int tabIndex);
    void showSettingsDialog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initialize();
};

} // namespace Dazorez
