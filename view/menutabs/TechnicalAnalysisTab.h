#pragma once

#include <QString>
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

    // What the main window asks of the page when it selects an instrument or shows the page.
    void setCurrentShareListFilter(const QString& filter) { _LastShareListFilter = filter; }
    void forgetQuickSearchHiddenItems();
    void placeCloseButtons();

public slots:
    // True while the page's own download of the shown instrument runs.
    bool isCurrentlyAsyncDownload();

private:
    QString _LastShareListFilter;
};

} // namespace Dazorez
