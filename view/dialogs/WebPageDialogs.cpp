#include "view/dialogs/WebPageDialogs.h"

#include <QBitmap>
#include <QPixmap>
#include <QWebFrame>
#include <QWebSettings>

namespace Dazorez {

namespace {

// The common frame: the logo in the title bar and the load progress under the page, shown only
// while a page loads.
void setUpFrame(QLabel* logoLabel, QWebView* view, QProgressBar* bar)
{
    const QPixmap logo(QStringLiteral("data/images/dazorezbar_logo.png"));
    logoLabel->setPixmap(logo);
    if (!logo.isNull())
        logoLabel->setMask(logo.mask());
    bar->hide();
    QObject::connect(view, &QWebView::loadStarted, bar, &QWidget::show);
    QObject::connect(view, &QWebView::loadProgress, bar, &QProgressBar::setValue);
    QObject::connect(view, &QWebView::loadFinished, bar, &QWidget::hide);
}

void enableScripts(QWebView* view)
{
    view->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
}

QVariant callPage(QWebView* view, const char* script)
{
    return view->page()->mainFrame()->evaluateJavaScript(QString::fromLatin1(script));
}

} // namespace

HelpDialog::HelpDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setUpFrame(logoLabel, helpWebView, progressBar);
    connect(closePushButton, &QPushButton::clicked, this, &QDialog::close);
}

QString HelpDialog::helpAddress(const QString& base, const QString& topic, const QString& section)
{
    QString address = base + QStringLiteral("apphelp?topic=") + topic;
    if (!section.isEmpty())
        address += QStringLiteral("&section=") + section;
    return address + QStringLiteral("&ver=Dazorez Varezavu Edition");
}

void HelpDialog::showHelp(const QString& topic, const QString& section)
{
    if (!_Site.isEmpty())
        helpWebView->load(QUrl(helpAddress(_Site, topic, section), QUrl::TolerantMode));
    show();
}

// The base classes would centre the dialog over its parent again on every show.
void HelpDialog::showEvent(QShowEvent*)
{
    progressBar->setValue(0);
}

void HelpDialog::hideEvent(QHideEvent*) {}

MessageDialog::MessageDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setUpFrame(logoLabel, messageWebView, progressBar);
    enableScripts(messageWebView);
    connect(closePushButton, &QPushButton::clicked, this, &MessageDialog::received);
}

void MessageDialog::setTitle(const QString& title)
{
    titleLabel->setText(title);
}

void MessageDialog::setUrl(const QString& address)
{
    messageWebView->load(QUrl(address, QUrl::TolerantMode));
}

void MessageDialog::received()
{
    callPage(messageWebView, "received();");
    close();
}

void MessageDialog::showEvent(QShowEvent*)
{
    progressBar->setValue(0);
}

void MessageDialog::hideEvent(QHideEvent*) {}

SurveyDialog::SurveyDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setUpFrame(logoLabel, surveyWebView, progressBar);
    enableScripts(surveyWebView);
    connect(votePushButton, &QPushButton::clicked, this, &SurveyDialog::vote);
    connect(refusePushButton, &QPushButton::clicked, this, &SurveyDialog::refuse);
    connect(laterPushButton, &QPushButton::clicked, this, &QDialog::close);
}

void SurveyDialog::setUrl(const QString& address)
{
    surveyWebView->load(QUrl(address, QUrl::TolerantMode));
}

void SurveyDialog::vote()
{
    const QVariant answer = callPage(surveyWebView, "vote();");
    if (!answer.isNull() && answer.toString() == QLatin1String("ok"))
        close();
}

void SurveyDialog::refuse()
{
    callPage(surveyWebView, "refuse();");
    close();
}

void SurveyDialog::showEvent(QShowEvent*)
{
    progressBar->setValue(0);
}

void SurveyDialog::hideEvent(QHideEvent*) {}

} // namespace Dazorez
