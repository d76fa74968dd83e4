#pragma once

#include <QWidget>

namespace Dazorez {

// The technical-analysis page: the instrument list, the charts and their tool bars.
class TechnicalAnalysisTab : public QWidget
{
    Q_OBJECT
public:
    explicit TechnicalAnalysisTab(QWidget* parent = nullptr);
    ~TechnicalAnalysisTab() override;

    // Connects the page's own widgets to its slots; once, after the main window's form exists.
    void createConnections();
};

} // namespace Dazorez
