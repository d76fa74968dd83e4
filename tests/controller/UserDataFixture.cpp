#include "UserDataFixture.h"

#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <atomic>

namespace Dazorez {
namespace Testing {

ProgressListener::ProgressListener()
{
    static std::atomic<int> serial{0};
    setName("UserDataProgressListener" + std::to_string(++serial));
    Vuz::Engine::instance()->registerReceiver(this);
    const std::string type = Vuz::messageTypeId<EvtProgressChanged>();
    setHandler(type, this, &ProgressListener::onProgress);
    Vuz::Engine::instance()->registerEventListener(type, this);
}

std::vector<std::pair<int, int>> ProgressListener::heard()
{
    // One pass has a time budget: go on until a pass brings nothing new.
    std::size_t before;
    do {
        before = _Heard.size();
        Vuz::Engine::instance()->processMessages();
    } while (_Heard.size() != before);
    return _Heard;
}

void ProgressListener::onProgress(Vuz::MessagePtr message)
{
    const auto& event = static_cast<const EvtProgressChanged&>(*message);
    if (event.getStepName() == "ImportXmlData")
        _Heard.emplace_back(event.getCurrent(), event.getTotal());
}

ProgressRecorder::ProgressRecorder(DataController& controller)
{
    controller.setProgressObserver([this](int current, int total) { _Heard.emplace_back(current, total); });
}

void UserDataTest::SetUp()
{
    QuotationDataServerDbTest::SetUp();
    seedInstruments(*_Server);
    _Controller = std::make_unique<DataController>(*_Server, _Workspace);
    _Boxes = std::make_unique<ScopedMessageBoxRecorder>();
    _Log = std::make_unique<LogFileCapture>();
    _Progress = std::make_unique<ProgressRecorder>(*_Controller);
}

void UserDataTest::TearDown()
{
    _Progress.reset();
    _Log.reset();
    _Boxes.reset();
    _Controller.reset();
    QuotationDataServerDbTest::TearDown();
}

void UserDataTest::seedInstruments(QuotationDataServer& server)
{
    server.query(__LINE__,
                 "INSERT INTO shares( name, ticker ) VALUES( 'KGHM', 'KGH' ), ( 'PKNORLEN', 'PKN' );"
                 "INSERT INTO newconnect_shares( name, ticker ) VALUES( 'ATOMAN', 'ATO' );"
                 "INSERT INTO indices( name ) VALUES( 'WIG20' );"
                 "INSERT INTO etf( name ) VALUES( 'ETFW20L' );"
                 "INSERT INTO futures( name, type, is_archived ) VALUES( 'FW20M24', 'FW20', 'TRUE' );");
}

UserDataSections UserDataTest::only(bool UserDataSections::*flag)
{
    UserDataSections sections;
    sections.*flag = true;
    return sections;
}

QDomDocument UserDataTest::parse(const QString& text)
{
    QDomDocument document;
    QString error;
    EXPECT_TRUE(document.setContent(text, false, &error)) << error.toStdString();
    return document;
}

std::vector<std::string> UserDataTest::boxTexts() const
{
    std::vector<std::string> texts;
    for (const auto& box : (*_Boxes)->boxes())
        texts.push_back(box.text);
    return texts;
}

} // namespace Testing
} // namespace Dazorez
