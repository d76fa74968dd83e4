#pragma once

#include <QWidget>

namespace Dazorez {

class DownloadTaDataOverlay;

// The technical-analysis page: the instrument list, the charts and their tool bars.
class TechnicalAnalysisTab : public QWidget
{
    Q_OBJECT
public:
    explicit TechnicalAnalysisTab(QWidget* parent = nullptr);
    ~TechnicalAnalysisTab() override;

    // Connects the page's own widgets to its slots; once, after the main window's form exists.
    void createConnections();

    // The download overlay over the page: made on first use, a child of the page.
    DownloadTaDataOverlay* getDownloadTaDataOverlay();
    // Covers the whole page with it, over a veiled picture of the page as it is now.
    void showDownloadTaDataOverlay();
    void hideDownloadTaDataOverlay();
};

} // namespace Dazorez
