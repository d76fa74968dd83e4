#pragma once

#include "support/AccountService.h"
#include "support/ModalDialogs.h"
#include "support/Screenshot.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Dazorez {
class QuotationDataServer;
}

namespace Dazorez::Testing {

// The account dialogs against our test service: the suite works in a folder of its own (the
// options and images are read from ./data) with one service; each test gets a fresh account store
// attached to it, its own log and boxes answered by a recorder. Whatever a test does, the log
// must not hold a digest or sid the service saw.
class AccountDialogFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void useServers(bool trusted);
    // A column of the stored row of the login, "<no row>" when there is none. The logins are the
    // tests' own constants, without quotes.
    std::string column(const std::string& login, const std::string& name);
    int requestsOf(const char* path) const;
    std::vector<std::string> boxTexts() const;

    static std::unique_ptr<TestService> _Service;
    static QString _PreviousDir;
    static std::string _Folder;
    TempDir _Dir;
    std::unique_ptr<LogFileCapture> _Log;
    std::shared_ptr<QuotationDataServer> _Database;
    ScopedMessageBoxRecorder _Boxes;
};

// The application font of a Linux desktop for the lifetime of the object (the offscreen platform's
// own is a 12-point one that no desktop uses).
class ScopedApplicationFont
{
public:
    ScopedApplicationFont(const char* family, int pointSize);
    ~ScopedApplicationFont();
    ScopedApplicationFont(const ScopedApplicationFont&) = delete;
    ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

private:
    QFont _Previous;
};

// The labels, buttons and group box titles of a shown page whose text is cut: narrower or lower
// than their text needs by the toolkit's own measure, or reaching past the page. Empty when every
// text shows whole.
std::vector<std::string> cutTexts(QWidget& page);

} // namespace Dazorez::Testing
