#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Dazorez {

// The text that reports an exception: what() as it is, except that any std::bad_alloc reads
// "bad allocation" whatever its what() says, so that running out of memory is reported alike
// everywhere.
std::string exceptionText(const std::exception& error);

// Runs one start-up step that has a guard of its own. A failure is written to the log as
// "!!!ERROR (" + label + "): " + the exception's text (" ): Nieznany błąd." for an exception
// that is no std::exception), then shown in the critical system box; the caller goes on with
// its next step either way.
void runGuardedStep(const std::string& label, const std::function<void()>& step);

// Reports an exception that nothing closer handled: the start-up routine's outer handler and the
// application's event dispatch. A std::exception is shown with " Type: " and its type name in the
// critical box, then logged after "!!!ERROR: "; "bad allocation" is only logged. Any other
// exception is logged, then shown, as "Wystąpił nieznany błąd. Program zostanie zamknięty."
void reportUnhandledException(std::exception_ptr error);

} // namespace Dazorez
