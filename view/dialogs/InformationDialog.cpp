#include "view/dialogs/InformationDialog.h"

#include "model/UserAccount.h"
#include "model/UserAccountsManager.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/UrlEncoding.h"
#include "view/BrowserWidget.h"
#include "view/MainWindow.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"

#include <QBitmap>
#include <QPixmap>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace Dazorez {

namespace {

QString encoded(const std::string& value)
{
    return QString::fromStdString(percentEncode(value, PercentEscapes::AllButUnreserved));
}

} // namespace

InformationDialog::InformationDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    const QPixmap logo(QStringLiteral("data/images/dazorezbar_logo.png"));
    logoLabel->setPixmap(logo);
    if (!logo.isNull())
        logoLabel->setMask(logo.mask());
    const QPixmap agency(QStringLiteral("data/images/biznes_pap_logo.png"));
    papBiznesLogoPushButton->setIcon(QIcon(agency));
    papBiznesLogoPushButton->setIconSize(agency.size());
    progressBar->hide();
    BrowserWidget::applyWebSettings(informationWebView);
    setServers(ServerManager::instance());
    showLoadProgress(informationWebView, progressBar);
    connect(closePushButton, &QPushButton::clicked, this, &QWidget::close);
    connect(papBiznesLogoPushButton, &QPushButton::clicked, this, &InformationDialog::showBiznesPap);
    informationWebView->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(informationWebView, &QWebView::linkClicked, this, &InformationDialog::linkClicked);
}

void InformationDialog::setServers(std::shared_ptr<ServerManager> servers)
{
    _Servers = std::move(servers);
    SecureWebAccess::install(informationWebView, _Servers->getCaFile());
}

QUrl InformationDialog::itemPageAddress(const std::string& host, quint16 port, const std::string& id,
                                        const std::string& type, const std::string& sid)
{
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(QString::fromStdString(host));
    if (port != 443)
        address.setPort(port);
    address.setPath(QStringLiteral("/dazorez/info/"));
    address.setQuery(QStringLiteral("id=") + encoded(id) + QStringLiteral("&type=") + encoded(type)
                         + QStringLiteral("&sid=") + encoded(sid),
                     QUrl::StrictMode);
    return address;
}

QUrl InformationDialog::newsAgencyAddress()
{
    // Only a web address of a plain host is taken from the option; anything else (a file, a
    // script) falls back to the agency's own home page.
    return QUrl(QString::fromStdString(outsideSiteAddress(*ApplicationOptions::instance(), "site_news_agency")));
}

void InformationDialog::showInformation(const std::string& id, const std::string& type)
{
    _Id = id;
    _Type = type;
    const std::shared_ptr<ServerManager> servers = _Servers;
    const std::string host = servers->getHost();
    const UserAccountPtr account = UserAccountsManager::instance()->getCurrentAccount();
    if (!account || host.empty())
        return;
    informationWebView->load(itemPageAddress(host, servers->getPort(), id, type, account->getSid()));
    show();
}

void InformationDialog::showEvent(QShowEvent*)
{
    progressBar->setValue(0);
}

void InformationDialog::linkClicked(const QUrl& url)
{
    MainWindow::instance()->openLink(url);
}

void InformationDialog::showBiznesPap()
{
    MainWindow::instance()->openLink(newsAgencyAddress());
}

} // namespace Dazorez
