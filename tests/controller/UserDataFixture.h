#pragma once

#include "QuotationDataServerFixture.h"

#include "controller/userdata/DataController.h"
#include "model/Workspace.h"
#include "tests/support/LogFileCapture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "vuz/Receiver.h"

#include <QDomDocument>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez {
namespace Testing {

// Hears the "ImportXmlData" progress events as the import dialog would, through the engine, in
// the order they reach it.
class ProgressListener : public Vuz::Receiver
{
public:
    ProgressListener();
    // Delivers what is queued and returns (current, total) of every progress event heard so far.
    std::vector<std::pair<int, int>> heard();

private:
    void onProgress(Vuz::MessagePtr message);
    std::vector<std::pair<int, int>> _Heard;
};

// The controller's progress events in posting order.
class ProgressRecorder
{
public:
    explicit ProgressRecorder(DataController& controller);
    std::vector<std::pair<int, int>> heard() const { return _Heard; }

private:
    std::vector<std::pair<int, int>> _Heard;
};

// A fresh database with the user-data engine on it, a workspace of its own, recorded system boxes
// and a captured log. Instruments: shares KGHM (KGH) and PKNORLEN (PKN), NewConnect ATOMAN (ATO),
// index WIG20, ETF ETFW20L, futures FW20M24 (archived).
class UserDataTest : public QuotationDataServerDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static void seedInstruments(QuotationDataServer& server);
    static UserDataSections only(bool UserDataSections::*flag);
    // The parsed document, failing the test when it does not parse.
    static QDomDocument parse(const QString& text);

protected:

    std::string scalar(const std::string& statement) { return _Db->scalar(statement); }
    std::vector<std::string> rows(const std::string& statement) { return _Db->rows(statement); }
    std::vector<std::string> boxTexts() const;

    Workspace _Workspace;
    std::unique_ptr<DataController> _Controller;
    std::unique_ptr<ScopedMessageBoxRecorder> _Boxes;
    std::unique_ptr<LogFileCapture> _Log;
    std::unique_ptr<ProgressRecorder> _Progress;
};

} // namespace Testing
} // namespace Dazorez
