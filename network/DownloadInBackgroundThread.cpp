#include "network/DownloadInBackgroundThread.h"

#include "network/ServiceRequest.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"
#include "utilities/TypeName.h"

#include <exception>

namespace Dazorez {

DownloadInBackgroundThread::DownloadInBackgroundThread(std::function<void()> job, std::string name)
    : _Job(std::move(job))
    , _Name(std::move(name))
{
}

void DownloadInBackgroundThread::run()
{
    try {
        _Job();
    } catch (const std::exception& e) {
        const std::string text = "Błąd podczas pobierania danych. Spróbuj ponownie.\n\n" + maskSecrets(e.what())
                                 + " Type: " + exceptionTypeName(e);
        SystemMessageBox::instance()->critical(text);
        LogManager::instance()->log("!!!ERROR: " + text);
    } catch (...) {
        const std::string text = "Wystąpił nieznany błąd podczas pobierania danych. Spróbuj ponownie.";
        LogManager::instance()->log(text);
        SystemMessageBox::instance()->critical(text);
    }
}

} // namespace Dazorez
