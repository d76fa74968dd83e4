// The main window's status bar, the online and offline switch and the error box of the service.

#include "MainWindowTestSupport.h"
#include "charts/ChartDatabase.h"
#include "support/Screenshot.h"

#include "network/DataDownloader.h"
#include "support/MessageBoxRecorder.h"
#include "vuz/Engine.h"
#include "vuz/events/Messages.h"
#include "vuz/events/ChangeEvents.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(DownloadSpeedTextTest, AmountsAndCaption)
{
    struct Case {
        float kib;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {0.5f, "PKOBP", "Pobieranie: PKOBP 512 B   "},
        {1.0f, "PKOBP", "Pobieranie: PKOBP 1,00 KB   "},
        {1023.5f, "KGHM", "Pobieranie: KGHM 1\u00a0023,50 KB   "},
        {1536.0f, "WIG20", "Pobieranie: WIG20 1,50 MB   "},
        {0.25f, "Żywiec", "Pobieranie: Żywiec 256 B   "},
        {12.0f, "", ""},
        {0.0f, "PKOBP", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kib);
        EXPECT_EQ(downloadSpeedText(c.kib, c.caption), u(c.text));
    }
}

class StatusWindow : public RecordingWindow
{
public:
    void applyStatus(int status) { MainWindow::setConnectionStatus(status); }
};

class StatusBarTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The buttons' pictures are read beside the program, after the database is open.
        _Images.emplace();
        _Window = std::make_unique<StatusWindow>();
        _Window->initialize(_Database, _Options);
    }

    std::vector<QWidget*> barWidgets() const
    {
        std::vector<QWidget*> widgets;
        for (QWidget* widget : _Window->statusBar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLabel*>(widget))
                widgets.push_back(widget);
        return widgets;
    }

    std::optional<test::InImagesFolder> _Images;
    std::unique_ptr<StatusWindow> _Window;
};

TEST_F(StatusBarTest, FourWidgetsInOrder)
{
    const std::vector<QWidget*> widgets = barWidgets();
    ASSERT_EQ(widgets.size(), 4u);
    auto* connection = qobject_cast<QPushButton*>(widgets[0]);
    auto* suggestion = qobject_cast<QPushButton*>(widgets[1]);
    auto* bug = qobject_cast<QPushButton*>(widgets[2]);
    auto* speed = qobject_cast<QLabel*>(widgets[3]);
    ASSERT_TRUE(connection && suggestion && bug && speed);
    EXPECT_EQ(connection->maximumSize(), QSize(20, 20));
    EXPECT_TRUE(connection->isFlat());
    EXPECT_TRUE(connection->text().isEmpty());
    EXPECT_EQ(suggestion->minimumSize(), QSize(105, 20));
    EXPECT_EQ(suggestion->iconSize(), QSize(105, 20));
    EXPECT_EQ(suggestion->toolTip(), u("Kliknij ten przycisk, aby wysłać sugestię do autorów programu Dazorez."));
    EXPECT_EQ(bug->minimumSize(), QSize(80, 20));
    EXPECT_EQ(bug->iconSize(), QSize(80, 20));
    EXPECT_EQ(bug->toolTip(),
              u("Kliknij ten przycisk, aby wysłać informacje o błędzie do autorów programu Dazorez."));
    EXPECT_TRUE(suggestion->hasMouseTracking() && bug->hasMouseTracking() && connection->hasMouseTracking());
    EXPECT_EQ(speed->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(speed->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(speed->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(speed->text().isEmpty());

    // The connection button opens the log.
    _Window->calls.clear();
    QTest::mouseClick(connection, Qt::LeftButton);
    EXPECT_EQ(_Window->calls, std::vector<std::string>{"showLogDialog"});
}

TEST_F(StatusBarTest, ConnectionStates)
{
    auto* button = qobject_cast<QPushButton*>(barWidgets()[0]);
    ASSERT_NE(button, nullptr);
    struct Case {
        int status;
        const char* tip;
    };
    const Case cases[] = {
        {0, "Problem z nawiazaniem połączenia z serwerem.\n"
            "Naciśnij ikonę z wykrzyknikiem aby uzyskać więcej informacji."},
        {1, "Połączenie z serwerem działa poprawnie."},
        {5, "Połączenie z serwerem działa poprawnie."}, // unknown: as it was
        {2, "Połączenie z serwerem nie zostało jeszcze nawiązane."},
    };
    _Window->resize(700, 300);
    _Window->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        _Window->applyStatus(c.status);
        EXPECT_EQ(button->toolTip(), u(c.tip));
        if (c.status == 0)
            _Window->statusBar()->findChildren<QLabel*>().front()->setText(downloadSpeedText(1.5f, "PKOBP"));
        saveScreenshot(*_Window->statusBar(), QString("StatusBar%1").arg(c.status));
    }
}

TEST_F(StatusBarTest, SpeedLabelTakesTheDownloadersReading)
{
    auto* speed = qobject_cast<QLabel*>(barWidgets()[3]);
    std::shared_ptr<DataDownloader> downloader = DataDownloader::instance();
    std::string ignored;
    downloader->takeSpeedReading(ignored);

    speed->setText("old");
    _Window->downloadSpeedStatusFunction(); // nothing came: cleared, caption untouched
    EXPECT_TRUE(speed->text().isEmpty());
}

TEST_F(StatusBarTest, OfflineAndOnline)
{
    _Window->calls.clear();
    _Window->MainWindow::switchOfflineMode();
    EXPECT_EQ(_Options->get<std::string>("offline_mode"), "1");
    EXPECT_EQ(_Window->action_SwitchOfflineOnlineMode->text(), u("Przełącz w tryb online"));
    EXPECT_TRUE(_Window->calls.empty()); // going offline asks nothing

    _Window->MainWindow::switchOfflineMode();
    EXPECT_EQ(_Options->get<std::string>("offline_mode"), "0");
    EXPECT_EQ(_Window->action_SwitchOfflineOnlineMode->text(), u("Przełącz w tryb offline"));
    EXPECT_EQ(_Window->calls, std::vector<std::string>{"login dialog"});

    // The start-up connection giving up switches the program offline.
    _Window->idleFunction(false);
    Vuz::Engine::instance()->postEvent(std::make_shared<EvtEnableOfflineMode>());
    _Window->idleFunction(false);
    EXPECT_EQ(_Options->get<std::string>("offline_mode"), "1");
    EXPECT_EQ(_Window->action_SwitchOfflineOnlineMode->text(), u("Przełącz w tryb online"));
}

TEST_F(StatusBarTest, ErrorMessageShowsACriticalBox)
{
    ScopedMessageBoxRecorder boxes;
    _Window->idleFunction(false);
    Vuz::Engine::instance()->postMessage(std::make_shared<MsgShowErrorDialog>("Błąd", "Brak danych."), "MainWindow");
    _Window->idleFunction(false);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].title, "Błąd");
    EXPECT_EQ(boxes->boxes()[0].text, "Brak danych.");
    EXPECT_EQ(boxes->boxes()[0].icon, SystemMessageBoxContent::Icon::Error);
    EXPECT_EQ(boxes->boxes()[0].buttons, SystemMessageBoxContent::Buttons::Ok);
    EXPECT_TRUE(boxes->boxes()[0].ofProgramWindow);
}

} // namespace
