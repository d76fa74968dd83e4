#pragma once

#include <functional>
#include <string>

class QWidget;

namespace Dazorez {

// The create-account dialog is opened by the login and reminder dialogs but built elsewhere; its
// opener is installed here. The runner shows it modally over the parent and tells whether it
// ended with Accepted (a new account is then stored as the default one). Without a runner
// nothing opens and the answer is "not created".
using CreateAccountDialogRunner = std::function<bool(QWidget* parent)>;
void setCreateAccountDialogRunner(CreateAccountDialogRunner runner);
bool runCreateAccountDialog(QWidget* parent);

// The maker's support address named in the account dialogs' messages.
extern const char* const SupportEmail;

// The password reset as both account dialogs offer it: the notice for an empty address, the
// question (No sends nothing), the request and the box telling how it went. True when the
// service took the request; the caller then clears its password fields.
bool askAndResetPassword(const std::string& address, const std::string& successText);

} // namespace Dazorez
