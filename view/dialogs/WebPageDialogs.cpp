#include "view/dialogs/WebPageDialogs.h"
#include "view/ProgramWebView.h"

#include <QBitmap>
#include <QPixmap>
#include <QWebFrame>
#include <QWebSettings>

namespace Dazorez {

namespace {

void enableScripts(QWebView* view)
{
    view->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
}

} // namespace

WebPageDialog::WebPageDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

void WebPageDialog::setUpFrame(QLabel* logoLabel, QWebView* view, QProgressBar* progressBar)
{
    const QPixmap logo(QStringLiteral("data/images/dazorezbar_logo.png"));
    logoLabel->setPixmap(logo);
    if (!logo.isNull())
        logoLabel->setMask(logo.mask());
    _Progress = progressBar;
    showLoadProgress(view, progressBar);
}

QVariant WebPageDialog::callPage(QWebView* view, const char* script)
{
    return view->page()->mainFrame()->evaluateJavaScript(QString::fromLatin1(script));
}

void WebPageDialog::showEvent(QShowEvent*)
{
    _Progress->setValue(0);
}

void WebPageDialog::hideEvent(QHideEvent*) {}

HelpDialog::HelpDialog(QWidget* parent, Qt::WindowFlags flags)
    : WebPageDialog(parent, flags)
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

MessageDialog::MessageDialog(QWidget* parent, Qt::WindowFlags flags)
    : WebPageDialog(parent, flags)
{
    setupUi(this);
    setUpFrame(logoLabel, messageWebView, progressBar);
    enableScripts(messageWebView);
    connect(closePushButton, &QPushButton::clicked, this, &MessageDialog::received);
}

void MessageDialog::setTitle(const QString& title)
{
    titleLabel->setText(title);
    // The window's own title, where the task bar and the window list show it, says the same.
    setWindowTitle(title);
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

SurveyDialog::SurveyDialog(QWidget* parent, Qt::WindowFlags flags)
    : WebPageDialog(parent, flags)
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

} // namespace Dazorez
