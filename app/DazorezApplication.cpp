#include "app/DazorezApplication.h"

#include "utilities/LogManager.h"

#include <QDir>

#include <clocale>

namespace Dazorez {

DazorezApplication::DazorezApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Numbers in SQL, files, logs and replies always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
}

DazorezApplication::~DazorezApplication() = default;

int DazorezApplication::runApplication()
{
    QDir::setCurrent(applicationDirPath());
    LogManager::instance()->init("log.txt");
    LogManager::instance()->log("Application start");
    return 0;
}

} // namespace Dazorez
