#include "app/StartupGuards.h"

#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"
#include "utilities/TypeName.h"

#include <new>

namespace Dazorez {

namespace {

const char* const badAllocationText = "bad allocation";
const char* const unknownStepErrorText = "Nieznany błąd.";
const char* const unknownFatalErrorText = "Wystąpił nieznany błąd. Program zostanie zamknięty.";

void logAndShow(const std::string& text)
{
    LogManager::instance()->log(text);
    SystemMessageBox::instance()->critical(text);
}

} // namespace

std::string exceptionText(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return badAllocationText;
    return error.what();
}

void runGuardedStep(const std::string& label, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        logAndShow("!!!ERROR (" + label + "): " + exceptionText(error));
    } catch (...) {
        logAndShow("!!!ERROR (" + label + " ): " + unknownStepErrorText);
    }
}

void reportUnhandledException(std::exception_ptr error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        std::string text = exceptionText(caught);
        // Out of memory a box may not even open; the log line is what stays.
        if (text != badAllocationText) {
            text += " Type: " + exceptionTypeName(caught);
            SystemMessageBox::instance()->critical(text);
        }
        LogManager::instance()->log("!!!ERROR: " + text);
    } catch (...) {
        logAndShow(unknownFatalErrorText);
    }
}

} // namespace Dazorez
