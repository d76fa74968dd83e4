#include "MainWindowTestSupport.h"

#include "broker/simulator/NolSimulatorControl.h"
#include "view/CannotConnectToBossaNolOverlay.h"
#include "view/menutabs/BossaQuotationsTab.h"
#include "view/menutabs/BossaTab.h"
#include "vuz/Engine.h"

#include "charts/ChartDatabase.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QTabWidget>

#include <dlfcn.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

void pump()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        Vuz::Engine::instance()->processMessages();
    }
}

// The broker page as the program's window holds it: a tab of its own with an icon and no text,
// covered until the user connects to our simulated broker library.
class BrokerPageWindow : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        void* library = dlopen(DZ_NOL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library);
        reinterpret_cast<NolSimReset>(dlsym(library, "nolsim_reset"))();
        _Step = reinterpret_cast<NolSimStep>(dlsym(library, "nolsim_step"));
        _WaitIdle = reinterpret_cast<NolSimWaitIdle>(dlsym(library, "nolsim_wait_idle"));
        _Options->set("broker_library", DZ_NOL_LIBRARY_PATH);
        _Options->set("is_bossa_upd_list_init", "1");
    }

    test::InImagesFolder _Images;
    NolSimStep _Step = nullptr;
    NolSimWaitIdle _WaitIdle = nullptr;
};

TEST_F(BrokerPageWindow, BrokerPageConnectsFromTheWindow)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->resize(1280, 800);
    window->show();
    QTabWidget* tabs = window->optionsTabWidget;
    tabs->setCurrentWidget(window->optionsBossaTab);
    pump();
    const int index = tabs->indexOf(window->optionsBossaTab);
    ASSERT_GE(index, 0);
    EXPECT_EQ("", tabs->tabText(index).toStdString());
    EXPECT_FALSE(tabs->tabIcon(index).isNull());
    EXPECT_EQ(2, window->bossaTabWidget->count());
    CannotConnectToBossaNolOverlay* overlay = window->optionsBossaTab->cannotConnectOverlay();
    ASSERT_NE(nullptr, overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(window->optionsBossaTab->rect(), overlay->geometry());
    saveScreenshot(*window, "BrokerPageWindow-beforeConnecting");

    overlay->connectPushButton->click();
    pump();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ("Dazorez nawiązał poprawnie połączenie z NOL3.", window->nol3MessagesListWidget->item(0)->text().toStdString());
    // The session's first step brings its status texts and the two accounts; the shares one is chosen.
    _Step(1);
    _WaitIdle();
    pump();
    EXPECT_EQ("Akcje - 00-55-0001234567", window->accountComboBox->currentText().toStdString());
    // A new session holds nothing: the value of the holdings is nil, the whole worth is the cash.
    EXPECT_EQ("25000.00", window->bossaAccountCashLabel->text().toStdString());
    EXPECT_EQ("0.00", window->bossaAccountValueWorthLabel->text().toStdString());
    EXPECT_EQ("25000.00", window->bossaAccountPortfolioWorthLabel->text().toStdString());
    saveScreenshot(*window, "BrokerPageWindow-afterConnecting");
}

} // namespace
