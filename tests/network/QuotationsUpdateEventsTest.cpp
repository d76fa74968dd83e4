#include "DownloaderFixture.h"

#include "support/OptionsFolder.h"
#include "utilities/ApplicationOptions.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/ChangeEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The start and end of a refresh and the quotation changes between them, in the order the pages
// receive them.
class UpdateRecorder : public Vuz::Receiver
{
public:
    UpdateRecorder()
    {
        setName("UpdateRecorder");
        Vuz::Engine::instance()->registerReceiver(this);
        listen<EvtStartQuotationsUpdate>("start");
        listen<EvtFinishQuotationsUpdate>("finish");
        listen<EvtIndicesQuotationsChanged>("indices");
        listen<EvtShareQuotationsChanged>("shares");
        listen<EvtNcShareQuotationsChanged>("newconnect");
        listen<EvtFuturesQuotationsChanged>("futures");
        listen<EvtEtfQuotationsChanged>("etf");
    }

    std::vector<std::string> received()
    {
        Vuz::Engine::instance()->processMessages();
        return _Received;
    }

private:
    template <class Event>
    void listen(const std::string& label)
    {
        const std::string type = Vuz::messageTypeId<Event>();
        _Labels.emplace_back(type, label);
        setHandler(type, this, &UpdateRecorder::onEvent);
        Vuz::Engine::instance()->registerEventListener(type, this);
    }
    void onEvent(Vuz::MessagePtr event)
    {
        for (const auto& label : _Labels)
            if (label.first == Vuz::getMessageTypeId(*event))
                _Received.push_back(label.second);
    }

    std::vector<std::pair<std::string, std::string>> _Labels;
    std::vector<std::string> _Received;
};

using Labels = std::vector<std::string>;

// However a refresh of quotations ends, its end follows its start and every change it stored, so
// that no page keeps showing an update that is over.
TEST_F(DownloaderTest, AQuotationRefreshEndsWithItsFinishAfterWhateverItStored)
{
    struct Case {
        const char* name;
        const char* failing; // a file the service answers with an error page, or none
        Labels expected;
    };
    const Case cases[] = {
        {"every kind stored", nullptr,
         {"start", "indices", "shares", "newconnect", "futures", "etf", "finish"}},
        {"shares failed", "get_shares_quotations_since.php",
         {"start", "indices", "newconnect", "futures", "etf", "finish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Service->clearFailures();
        if (c.failing)
            ASSERT_TRUE(_Service->setFailure(QString::fromStdString(apiPath(c.failing)), TestService::ErrorPage));
        Vuz::Engine::instance()->processMessages();
        UpdateRecorder recorder;
        _Downloader->downloadIntradayQuotations();
        EXPECT_EQ(c.expected, recorder.received());
    }
}

TEST_F(DownloaderTest, TheDatabaseFixesEndWithTheirFinishAlsoWhenTheyFail)
{
    const ScopedOptionsAbsent restoredAfterwards{"db_fix_number", "db_fix1"};
    UpdateRecorder recorder;
    _Downloader->downloadDatabaseFixes();
    EXPECT_EQ((Labels{"start", "finish"}), recorder.received());

    // The data of a pending fix cannot be had: the failure still reaches the caller, after the end.
    processOptions().set("db_fix_number", "2");
    ASSERT_TRUE(_Service->setFailure(QString::fromStdString(apiPath("get_database_fix_data.php")),
                                     TestService::ErrorPage));
    EXPECT_THROW(_Downloader->downloadDatabaseFixes(), std::runtime_error);
    EXPECT_EQ((Labels{"start", "finish", "start", "finish"}), recorder.received());
}

} // namespace
