#pragma once

#include "../MainWindowTestSupport.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/Workspace.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "vuz/Engine.h"

#include "../charts/ChartDatabase.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace Dazorez::Testing {

inline QStringList itemTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// A main window that also records the tool-bar calls the technical-analysis page makes.
class TaRecordingWindow : public RecordingWindow
{
public:
    int zoomIns = 0;
    int zoomOuts = 0;
    int intervalCalls = 0;
    int stopCalls = 0;
    std::vector<std::string> selectOnShow;

    void scrollInXAxisRange() override { ++zoomIns; }
    void scrollOutXAxisRange() override { ++zoomOuts; }
    void setTaInterval(bool) override { ++intervalCalls; }
    void selectShareOnMainWindowShow(std::string name) override { selectOnShow.push_back(name); }
    void terminateDownloadSelectedEod() override { ++stopCalls; }
    // The replot argument of every application of the Ichimoku periods.
    std::vector<bool> ichimokuReplots;
    void setIchimokuIndicatorParams(bool replot) override
    {
        ichimokuReplots.push_back(replot);
        RecordingWindow::setIchimokuIndicatorParams(replot);
    }
};

// The page of a window of its own, over the program's test database and a workspace of the
// test's own; the page is set up by start().
class TechnicalAnalysisTabFixture : public ::testing::Test, private test::DatabaseFirst
{
protected:
    TechnicalAnalysisTabFixture()
    {
        _Database = QuotationDataServer::instance();
        _Window = std::make_unique<TaRecordingWindow>();
        tab().setWorkspace(_Workspace);
        tab().setDatabase(_Database);
    }

    TechnicalAnalysisTab& tab() const { return *_Window->optionsTaTab; }
    TaRecordingWindow& w() const { return *_Window; }

    void start() { tab().createConnections(); }
    // Shown, so that the chart splitter hands out real heights.
    void startShown()
    {
        _Window->resize(1280, 1000);
        _Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
        start();
        QApplication::processEvents();
    }

    static void deliver()
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
    }

    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<Workspace> _Workspace = std::make_shared<Workspace>();
    std::unique_ptr<TaRecordingWindow> _Window;
};

} // namespace Dazorez::Testing
