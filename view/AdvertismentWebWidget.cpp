#include "view/AdvertismentWebWidget.h"

#include "utilities/ApplicationStatus.h"

#include <QEvent>
#include <QFileInfo>
#include <QWebSettings>

namespace Dazorez {

const char* const AdvertismentWebWidget::FallbackPage = "./data/images/velmora_banner_small.html";

AdvertismentWebWidget::AdvertismentWebWidget(QWidget* parent)
    : ProgramWebView(parent)
{
    setMouseTracking(true);
    // Scripts stay on for the banners; Java, plug-ins and the inspector would run or expose
    // downloaded code.
    settings()->setAttribute(QWebSettings::JavaEnabled, false);
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    connect(this, &QWebView::loadFinished, this, &AdvertismentWebWidget::advertiseLoadFinished);
    connect(&_FailureTimer, &QTimer::timeout, this, &AdvertismentWebWidget::advertLoadFaild);
    _FailureTimer.setSingleShot(true);
}

AdvertismentWebWidget::~AdvertismentWebWidget()
{
    // The page is released after this part of the view: a load it cuts short still reports
    // its end, which must not reach the failure timer that goes with this part.
    disconnect(this, &QWebView::loadFinished, this, nullptr);
    _FailureTimer.stop();
}

void AdvertismentWebWidget::advertiseLoadFinished(bool ok)
{
    if (ok) {
        _LoadingFallback = false;
        return;
    }
    if (_LoadingFallback) {
        _LoadingFallback = false;
        return;
    }
    _FailureTimer.start(1);
}

void AdvertismentWebWidget::advertLoadFaild()
{
    // The main window's full-width banner handles its own failures.
    if (width() >= FullWidth)
        return;
    _LoadingFallback = true;
    load(QUrl::fromLocalFile(QFileInfo(QString::fromLatin1(FallbackPage)).absoluteFilePath()));
}

bool AdvertismentWebWidget::event(QEvent* event)
{
    if (!isEnabled())
        return true;
    return QWebView::event(event);
}

void AdvertismentWebWidget::mouseMoveEvent(QMouseEvent*)
{
    ApplicationStatus::instance()->setUserActivity();
}

QWebView* AdvertismentWebWidget::createWindow(QWebPage::WebWindowType)
{
    return OpenAdvert::createFor(_LastWindowTime, this, _LinkOpener);
}

} // namespace Dazorez
