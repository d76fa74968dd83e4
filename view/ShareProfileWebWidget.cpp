#include "view/ShareProfileWebWidget.h"

#include <QWebSettings>

namespace Dazorez {

ShareProfileWebWidget::ShareProfileWebWidget(QWidget* parent)
    : ProgramWebView(parent)
{
    settings()->setAttribute(QWebSettings::JavaEnabled, false);
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    connect(this, &QWebView::loadFinished, this, &ShareProfileWebWidget::advertiseLoadFinished);
    connect(&_FailureTimer, &QTimer::timeout, this, &ShareProfileWebWidget::advertLoadFaild);
    _FailureTimer.setSingleShot(true);
}

ShareProfileWebWidget::~ShareProfileWebWidget()
{
    // The page is released after this part of the view: a load it cuts short still reports
    // its end, which must not reach the failure timer that goes with this part.
    disconnect(this, &QWebView::loadFinished, this, nullptr);
    _FailureTimer.stop();
}

void ShareProfileWebWidget::advertiseLoadFinished(bool ok)
{
    if (!ok)
        _FailureTimer.start(1);
}

void ShareProfileWebWidget::advertLoadFaild() {}

QWebView* ShareProfileWebWidget::createWindow(QWebPage::WebWindowType)
{
    return OpenAdvert::createFor(_LastWindowTime, this, _LinkOpener);
}

} // namespace Dazorez
