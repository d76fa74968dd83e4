#include "AccountDialogFixture.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/ServerManager.h"
#include "utilities/ApplicationOptions.h"

#include "support/OptionsFolder.h"

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace Dazorez::Testing {

std::unique_ptr<TestService> AccountDialogFixture::_Service;
QString AccountDialogFixture::_PreviousDir;
std::string AccountDialogFixture::_Folder;

void AccountDialogFixture::SetUpTestSuite()
{
    // The folder of the process's options, whichever test opened them first: the tests read back
    // the settings file the options really write.
    _Folder = openOptionsInTemporaryFolder();
    QDir().mkpath(QString::fromStdString(_Folder + "/data/images"));
    for (const char* image : {"dz_standard_logo.png", "dz_welcome_logo.png"})
        QFile::copy(QStringLiteral(DZ_TEST_SOURCE_DIR "/../resources/data/images/") + image,
                    QString::fromStdString(_Folder + "/data/images/" + image));
    _PreviousDir = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(_Folder));
    ApplicationOptions::instance()->load();
    _Service = std::make_unique<TestService>();
    ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
}

void AccountDialogFixture::TearDownTestSuite()
{
    _Service.reset();
    QDir::setCurrent(_PreviousDir);
}

void AccountDialogFixture::SetUp()
{
    ASSERT_TRUE(_Service && _Service->isRunning());
    _Log = std::make_unique<LogFileCapture>();
    _Database = std::make_shared<QuotationDataServer>(_Dir.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
    _Database->createSchema();
    useServers(true);
    ASSERT_TRUE(clearAccountSwitches(*_Service));
    ASSERT_TRUE(_Service->clearFailures());
    ASSERT_TRUE(_Service->clearRequests());
}

void AccountDialogFixture::TearDown()
{
    clearAccountSwitches(*_Service);
    const std::vector<std::string> lines = _Log->lines();
    for (const std::string& secret : accountSecretsSeen(*_Service)) {
        for (const std::string& line : lines)
            EXPECT_EQ(std::string::npos, line.find(secret)) << "secret in the log: " << line;
    }
    UserAccountsManager::instance()->attach(nullptr, nullptr, AccountExchange::DefaultWaitMs);
}

void AccountDialogFixture::useServers(bool trusted)
{
    UserAccountsManager::instance()->attach(
        _Database, std::make_shared<ServerManager>(accountServiceSettings(*_Service, 1, trusted)), 10000);
}

std::string AccountDialogFixture::column(const std::string& login, const std::string& name)
{
    const DataTablePtr rows = _Database->query(__LINE__, "SELECT * FROM users WHERE login = '" + login + "';");
    return rows->size() == 1 ? (*rows->row(0))[name] : std::string("<no row>");
}

int AccountDialogFixture::requestsOf(const char* path) const
{
    return static_cast<int>(accountRequests(*_Service, path).size());
}

std::vector<std::string> AccountDialogFixture::boxTexts() const
{
    std::vector<std::string> texts;
    for (const SystemMessageBoxContent& box : _Boxes->boxes())
        texts.push_back(box.text);
    return texts;
}

ScopedApplicationFont::ScopedApplicationFont(const char* family, int pointSize)
    : _Previous(QApplication::font())
{
    QApplication::setFont(QFont(QString::fromUtf8(family), pointSize));
}

ScopedApplicationFont::~ScopedApplicationFont()
{
    QApplication::setFont(_Previous);
}

std::vector<std::string> cutTexts(QWidget& page)
{
    std::vector<std::string> cut;
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        auto* box = qobject_cast<QGroupBox*>(widget);
        if (box && box->isVisibleTo(&page) && box->fontMetrics().horizontalAdvance(box->title()) > box->width())
            cut.push_back(box->objectName().toStdString());
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if ((!label && !button) || !widget->isVisibleTo(&page) || (label && label->text().isEmpty()))
            continue;
        const QSize hint = widget->sizeHint();
        const bool wraps = label && label->wordWrap();
        const int height = wraps ? widget->heightForWidth(widget->width()) : hint.height();
        const QRect onPage(widget->mapTo(&page, QPoint(0, 0)), widget->size());
        if ((!wraps && widget->width() < hint.width()) || widget->height() < height || !page.rect().contains(onPage))
            cut.push_back(widget->objectName().toStdString());
    }
    return cut;
}

} // namespace Dazorez::Testing
