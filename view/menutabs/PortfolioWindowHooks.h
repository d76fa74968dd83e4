#pragma once

#include <functional>
#include <string>

class QString;
class QWidget;

namespace Dazorez {

// What the portfolio page asks of the main window and of the import and export dialogs, which
// are built elsewhere: the window installs its own operations here when it is created. Without
// them the page still works; the dialogs then have no parent and the missing commands do nothing.
struct PortfolioWindowHooks
{
    // The parent of the dialogs the page creates once.
    std::function<QWidget*()> window;
    // The window's instrument-to-move memory and its move-to-portfolio command.
    std::function<void(const std::string& name, const std::string& ticker, const std::string& source)>
        setInstrumentToMove;
    std::function<void()> moveToPortfolio;
    // Stand-ins for running the portfolio import or export dialog; without them the page creates
    // the dialog without a parent, runs it modally and destroys it.
    std::function<void()> runImportPortfolioDialog;
    std::function<void()> runExportPortfolioDialog;
    // The window's end-of-day top-up of one instrument under its modal download dialog; returns
    // when that dialog has closed.
    std::function<void(const std::string& name, const std::string& ticker, const std::string& source)>
        downloadSelectedEod;
    // The window's help at a topic and section.
    std::function<void(const QString& topic, const QString& section)> showHelp;
};

void setPortfolioWindowHooks(PortfolioWindowHooks hooks);
const PortfolioWindowHooks& portfolioWindowHooks();

} // namespace Dazorez
