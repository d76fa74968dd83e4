#include "view/OpenAdvert.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "view/MainWindow.h"
#include "view/SecureWebAccess.h"

#include <QApplication>
#include <QNetworkRequest>
#include <QWebPage>
#include <QWebSettings>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace Dazorez {

namespace {

// Takes the address of every navigation and lets none of them load.
class AddressCatcher : public QWebPage
{
public:
    explicit AddressCatcher(OpenAdvert* view)
        : QWebPage(view)
        , _View(view)
    {
    }

protected:
    bool acceptNavigationRequest(QWebFrame*, const QNetworkRequest& request, NavigationType) override
    {
        _View->openAdvert(request.url());
        return false;
    }

private:
    OpenAdvert* const _View;
};

std::int64_t nowSeconds()
{
    static const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    return (Clock::universalTime() - epoch).total_seconds();
}

MainWindow* programWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget))
            return window;
    }
    return nullptr;
}

} // namespace

OpenAdvert::OpenAdvert(QWidget* parent)
    : ProgramWebView(parent)
{
    setPage(new AddressCatcher(this));
    // It lets nothing load; should that ever change, the page goes over the program's TLS settings.
    SecureWebAccess::install(this, ApplicationOptions::instance()->textOrEmpty(ServiceSettings::CaFileKey));
    QWebSettings* settings = this->settings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    connect(this, &QWebView::urlChanged, this, &OpenAdvert::openAdvert);
}

OpenAdvert::~OpenAdvert() = default;

void OpenAdvert::openAdvert(QUrl url)
{
    if (!_FirstAddress.toString().isEmpty() || url.toString().isEmpty())
        return;
    _FirstAddress = url;
    stop();
    emit openLink(url);
    deleteLater();
}

OpenAdvert* OpenAdvert::createFor(std::int64_t& lastWindowTime, QObject* context, const LinkOpener& opener)
{
    const std::int64_t now = nowSeconds();
    if (now - lastWindowTime < WindowIntervalSeconds)
        return nullptr;
    auto* advert = new OpenAdvert();
    if (opener)
        connect(advert, &OpenAdvert::openLink, context, [opener](const QUrl& url) { opener(url); });
    else if (MainWindow* window = programWindow())
        connect(advert, &OpenAdvert::openLink, window, &MainWindow::openLink);
    lastWindowTime = now;
    return advert;
}

} // namespace Dazorez
