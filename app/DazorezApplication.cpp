#include "app/DazorezApplication.h"

#include "app/SplashScreen.h"
#include "platform/gui/QtMessageBoxPresenter.h"
#include "utilities/LogManager.h"

#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QPixmap>
#include <QTimer>

#include <clocale>
#include <memory>

namespace Dazorez {

namespace {

// How long the splash screen stays while the later start-up stages do not exist yet.
const int splashMilliseconds = 3000;

} // namespace

DazorezApplication::DazorezApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt has set the locale from the environment by now; numbers in SQL, files, logs and
    // replies must always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    QtMessageBoxPresenter::install();
}

DazorezApplication::~DazorezApplication() = default;

int DazorezApplication::runApplication()
{
    QDir::setCurrent(applicationDirPath());
    LogManager::instance()->init("log.txt");
    LogManager::instance()->log("Application start");

    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);

    std::unique_ptr<SplashScreen> splash(new SplashScreen());
    splash->setPixmap(QPixmap("data/images/dz_splash_screen.png"));
    splash->showMessage(QStringLiteral("Inicjalizacja programu..."), Qt::AlignRight | Qt::AlignTop, Qt::black);
    splash->show();

    QEventLoop wait;
    QTimer::singleShot(splashMilliseconds, &wait, &QEventLoop::quit);
    wait.exec();

    splash->close();
    return 0;
}

} // namespace Dazorez
