#include "view/dialogs/AccountDialogHooks.h"

#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"

#include <utility>

namespace Dazorez {

const char* const SupportEmail = "pomoc@dazorez.pl";

namespace {

CreateAccountDialogRunner& createAccountRunner()
{
    static CreateAccountDialogRunner runner;
    return runner;
}

} // namespace

void setCreateAccountDialogRunner(CreateAccountDialogRunner runner)
{
    createAccountRunner() = std::move(runner);
}

bool runCreateAccountDialog(QWidget* parent)
{
    const CreateAccountDialogRunner runner = createAccountRunner();
    return runner && runner(parent);
}

bool askAndResetPassword(const std::string& address, const std::string& successText)
{
    if (address.empty()) {
        AccountBoxes::information("Nie został podany adres e-mail.");
        return false;
    }
    if (!accountTextFits(address, LoginField))
        return false;
    if (!AccountBoxes::question("Twoje hasło jest zaszyfrowane dlatego będzie konieczne wygenerowanie nowego.\n\n"
                                "Czy chcesz wygenerować nowe hasło?\n\n(Nowe hasło zostanie wysłane na adress: " +
                                address + ")"))
        return false;
    if (!UserAccountsManager::instance()->exchange().resetPassword(address)) {
        AccountBoxes::information("Nie można zresetować hasła dla wybranego konta.");
        return false;
    }
    AccountBoxes::information(successText);
    return true;
}

} // namespace Dazorez
