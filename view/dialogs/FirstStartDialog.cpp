#include "view/dialogs/FirstStartDialog.h"

#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/DataDownloader.h"
#include "network/ServiceSettings.h"
#include "platform/MachineResources.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/NumberText.h"
#include "view/dialogs/AccountInformationDialog.h"
#include "view/dialogs/CreateAccountDialog.h"
#include "view/dialogs/OptionFields.h"
#include "view/dialogs/TextFitting.h"

#include <QCloseEvent>
#include <QNetworkProxy>
#include <QPixmap>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace Dazorez {

namespace {

constexpr int AccountPage = 4;
constexpr int EndPage = 5;
constexpr std::uint64_t RecommendedMemoryBytes = 1024ull * 1048576ull;
const char* const Recommended = " (ZALECANE)";

std::shared_ptr<DataDownloader>& givenUserIdDownloader()
{
    static std::shared_ptr<DataDownloader> downloader;
    return downloader;
}

std::shared_ptr<DataDownloader> userIdDownloader()
{
    const std::shared_ptr<DataDownloader>& given = givenUserIdDownloader();
    return given ? given : DataDownloader::instance();
}

// Nine significant digits of the float the text converts to, the way the options keep numbers.
std::string numberText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", 9, static_cast<double>(value));
    return text;
}

} // namespace

FirstStartDialog::FirstStartDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setupUi(this);
    dazorezLogo->setPixmap(QPixmap(QStringLiteral("data/images/dz_welcome_logo.png")));
    for (int page = 1; page <= EndPage; ++page)
        tabWidget->tabBar()->setTabEnabled(page, false);
    // The six step titles are wider than the wizard's fixed width in the window font: shown
    // whole in a smaller one rather than behind scroll arrows.
    fitTabTitles(tabWidget->tabBar(), width());

    connect(startNextPushButton, &QPushButton::clicked, this, &FirstStartDialog::nextStart);
    connect(step1NextPushButton, &QPushButton::clicked, this, &FirstStartDialog::nextStep1);
    connect(step2NextPushButton, &QPushButton::clicked, this, &FirstStartDialog::nextStep2);
    connect(step3NextPushButton, &QPushButton::clicked, this, &FirstStartDialog::nextStep3);
    connect(step4NextPushButton, &QPushButton::clicked, this, &FirstStartDialog::skipAccountCreation);
    connect(endNextPushButton, &QPushButton::clicked, this, &FirstStartDialog::nextEnd);
    connect(iHaveAccountPushButton, &QPushButton::clicked, this, &FirstStartDialog::iHaveAccountPushed);
    connect(createAccountPushButton, &QPushButton::clicked, this, &FirstStartDialog::createAccountPushed);
    connect(useProxyCheckBox, &QCheckBox::toggled, this, &FirstStartDialog::useProxyToggled);

    // The window is built without a close button; it gets one on the end page.
    sloganLabel->setText(QString::fromUtf8("Przyspiesz zyski z Dazorez"));

    const MachineResources machine = machineResources();
    const bool strong = machine.logicalProcessors >= 2 && machine.physicalMemoryBytes >= RecommendedMemoryBytes;
    QRadioButton* const refresh = strong ? refreshQuotationAutomaticallyRadioButton : refreshQuotationManualyRadioButton;
    QRadioButton* const download = strong ? downloadAllEodRadioButton : downloadSelectedEodRadioButton;
    for (QRadioButton* button : {refresh, download}) {
        button->setChecked(true);
        button->setText(button->text() + QString::fromUtf8(Recommended));
    }

    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    const auto fields = costFields(*this);
    for (int i = 0; i < CostOptionCount; ++i)
        fields[i]->setText(QString::fromStdString(options->get<std::string>(CostOptions[i].key)));
}

// The pages have their real size only once the tab widget is shown.
void FirstStartDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitPagesToFont();
}

// The fixed size holds the pages in the small Windows font the form was drawn for. Where the
// system font is wider, the option texts (with their recommendation) wrap within their boxes, and
// the window grows taller by what the fullest page then needs, so that no description is cut.
void FirstStartDialog::fitPagesToFont()
{
    for (QLabel* wide : {label_17, label_19, label_27})
        wide->setWordWrap(true);
    label_12->setFixedWidth(std::max(label_12->width(), label_12->sizeHint().width()));
    const QSize page = tabWidget->currentWidget()->size();
    for (QGroupBox* box : {groupBox, groupBox_2}) {
        const int optionWidth = innerWidth(box, innerWidth(step1Tab, page.width()));
        for (QRadioButton* option : box->findChildren<QRadioButton*>())
            fitTextToWidth(option, optionWidth);
        // The page's layout measures the box afresh only once the box has asked for it.
        box->layout()->invalidate();
        box->updateGeometry();
    }
    int needed = page.height();
    for (int index = 0; index < tabWidget->count(); ++index)
        needed = std::max(needed, minimumHeightAt(tabWidget->widget(index)->layout(), page.width()));
    if (needed > page.height())
        setFixedSize(width(), height() + needed - page.height());
}

FirstStartDialog::~FirstStartDialog() = default;

void FirstStartDialog::setUserIdDownloader(std::shared_ptr<DataDownloader> downloader)
{
    givenUserIdDownloader() = std::move(downloader);
}

void FirstStartDialog::showPage(int index)
{
    tabWidget->tabBar()->setTabEnabled(index, true);
    tabWidget->setCurrentIndex(index);
}

void FirstStartDialog::setClosable(bool closable)
{
    Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::WindowCloseButtonHint) == closable)
        return;
    flags.setFlag(Qt::WindowCloseButtonHint, closable);
    // setWindowFlags() hides a window that exists, and hiding a dialog ends its exec(): the
    // start-up's wizard would vanish on reaching the end page with nothing stored. An existing
    // window gets the new flags from its native window instead.
    if (QWindow* window = windowHandle()) {
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void FirstStartDialog::nextStart()
{
    showPage(1);
}

void FirstStartDialog::nextStep1()
{
    showPage(2);
}

// The commissions and the tax are checked as the settings will be stored, on leaving their page:
// a refusal on the end page, which says the configuration went well, would come too late.
void FirstStartDialog::nextStep2()
{
    const auto fields = costFields(*this);
    for (int i = 0; i < CostOptionCount; ++i) {
        float value = 0.0f;
        if (!readTypedNumber(fields[i]->text(), value) || !withinLimits(CostOptions[i], value, false)) {
            AccountBoxes::information(costRefusal(i));
            fields[i]->setFocus(Qt::OtherFocusReason);
            fields[i]->selectAll();
            return;
        }
    }
    showPage(3);
}

// The proxy takes effect at once, so that the account page's requests already go through it;
// the fields are checked only when the settings are stored.
void FirstStartDialog::nextStep3()
{
    if (useProxyCheckBox->isChecked()) {
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, proxyServerLineEdit->text(),
                            static_cast<quint16>(proxyPort(proxyPortLineEdit->text())));
        if (userProxyAuthorizationCheckBox->isChecked()) {
            proxy.setUser(proxyUserNameLineEdit->text());
            proxy.setPassword(proxyUserPasswordLineEdit->text());
        }
        QNetworkProxy::setApplicationProxy(proxy);
    } else {
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
    }
    showPage(AccountPage);
}

void FirstStartDialog::nextStep5()
{
    showPage(EndPage);
    setClosable(true);
}

void FirstStartDialog::nextEnd()
{
    if (applySettings())
        accept();
}

void FirstStartDialog::skipAccountCreation()
{
    if (AccountBoxes::informationQuestion(
            "Nie utworzyłeś, ani nie zalogowałeś się na koncie Dazorez. Bez utworzenia konta nie będziesz mógł "
            "korzystać z nowego stabilnego serwera.\n\nCzy jesteś pewien, że nie chcesz tworzyć konta Dazorez i tym "
            "samym nie chcesz korzystać z nowego serwera?"))
        nextStep5();
}

// A failed connection raises here, before the buttons change: the page stays as it was, while the
// login or the new account already made stays too.
void FirstStartDialog::accountReady(const UserAccountPtr& account)
{
    userIdDownloader()->getUserId(account ? account->getLogin() : std::string());
    iHaveAccountPushButton->setEnabled(false);
    createAccountPushButton->setEnabled(false);
    step4NextPushButton->setEnabled(false);
    nextStep5();
}

template <class AccountDialog>
bool FirstStartDialog::runAccountDialog()
{
    AccountDialog dialog(this);
    dialog.setModal(true);
    dialog.show();
    dialog.raise();
    return dialog.exec() == QDialog::Accepted;
}

// A login makes the account current; a created account is stored as the default one.
void FirstStartDialog::iHaveAccountPushed()
{
    if (runAccountDialog<AccountInformationDialog>())
        accountReady(UserAccountsManager::instance()->getCurrentAccount());
}

void FirstStartDialog::createAccountPushed()
{
    if (runAccountDialog<CreateAccountDialog>())
        accountReady(UserAccountsManager::instance()->getDefaultAccount());
}

void FirstStartDialog::useProxyToggled(bool checked)
{
    if (!checked)
        userProxyAuthorizationCheckBox->setChecked(false);
}

void FirstStartDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (applySettings()) {
        accept();
        hide();
    }
}

bool FirstStartDialog::applySettings()
{
    storeOption(Option::RefreshQuotation,
                refreshQuotationAutomaticallyRadioButton->isChecked() ? "automatically" : "manually");
    storeOption(Option::DownloadEod, downloadAllEodRadioButton->isChecked() ? "all" : "selected");

    const auto fields = costFields(*this);
    for (int i = 0; i < CostOptionCount; ++i) {
        float value = 0.0f;
        if (!readTypedNumber(fields[i]->text(), value) || !withinLimits(CostOptions[i], value, false)) {
            AccountBoxes::information(CostOptions[i].refusal);
            return false;
        }
        storeOption(CostOptions[i].key, numberText(value));
    }
    storeOption(Option::FirstStartWizard, "done");
    return storeProxyFields({useProxyCheckBox, proxyServerLineEdit, proxyPortLineEdit, userProxyAuthorizationCheckBox,
                             proxyUserNameLineEdit, proxyUserPasswordLineEdit});
}

} // namespace Dazorez
