#pragma once

#include "controller/UpdateListeners.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QPointer>
#include <QUrl>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QListWidgetItem;
class QNetworkReply;
class QNetworkRequest;

namespace Dazorez {

class ApplicationOptions;
class DownloadFileProgressOverlay;
class MainWindow;
class QuotationDataServer;

// The information page: the list of shares or NewConnect shares with its quick search and the
// chosen company's profile page, the service's two news pages, and the four corporate-action
// tables, which follow every download of that information whether or not they are shown.
class InformationTab : public QWidget,
                       public DividendInformationUpdateListener,
                       public SplitInformationUpdateListener,
                       public IssuanceInformationUpdateListener,
                       public CallInformationUpdateListener,
                       public Vuz::Receiver
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "InformationTab"
    // The profile view's text while no company is chosen.
    static const char* const NoSelectionHtml;

    explicit InformationTab(QWidget* parent = nullptr);
    ~InformationTab() override;

    // Takes the page's widgets over; once, after the main window's form exists.
    void setupWebViews();
    // The same over a window, data server and options of the caller's (the window's own).
    void setupWebViews(MainWindow* window, std::shared_ptr<QuotationDataServer> database,
                       std::shared_ptr<ApplicationOptions> options);

    // Listener operations; called on the thread that stored the information. The tables are
    // filled on the GUI thread.
    void onDividendInformationUpdate(DataTablePtr table) override;
    void onSplitInformationUpdate(DataTablePtr table) override;
    void onIssuanceInformationUpdate(DataTablePtr table) override;
    void onCallInformationUpdate(DataTablePtr table) override;

    void onShareListChanged(Vuz::MessagePtr message);
    void onNcShareListChanged(Vuz::MessagePtr message);

    // The address of a company's profile page on the program's web site; empty without a site.
    QUrl profileAddress(const QString& name) const;
    const std::vector<QListWidgetItem*>& hiddenItems() const { return _HiddenItems; }
    const QTimer& selectionTimer() const { return _SelectionTimer; }

public slots:
    void informationSharesListFilterChanged();
    void informationSharesListSelectionChanged();
    void setInformationShareListFilter();
    void filterInformationShareList(QString text);
    // Shows the instrument's company on the page, choosing the list of its kind.
    void selectShareListItem(std::string name, std::string source);

    // Files the profile page offers (a link to download, content the page cannot show): saved
    // where the user chooses, with the progress on the page's overlay.
    void downloadRequested(QNetworkRequest request);
    void unsupportedContent(QNetworkReply* reply);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished();
    void showDownloadOverlay(QString fileName);

private:
    void fillShareList(const char* filterText, const DataTable& shares, const char* source);
    void showHiddenItems();
    // Runs the fill on the GUI thread: at once when called there, else queued to it.
    void onGuiThread(std::function<void()> fill);
    QString makerPage(const std::string& pathAndQuery) const;
    void acceptDownload(QNetworkReply* reply, const QString& path, const QString& name);
    void finishDownload(QNetworkReply* reply);

    QPointer<MainWindow> _MainWindow;
    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ApplicationOptions> _Options;
    std::vector<QListWidgetItem*> _HiddenItems;
    QTimer _SelectionTimer;
    QString _SelectionPattern;
    DownloadFileProgressOverlay* _DownloadOverlay = nullptr;
    bool _Listening = false;
};

} // namespace Dazorez
