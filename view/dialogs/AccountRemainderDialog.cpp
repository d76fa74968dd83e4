#include "view/dialogs/AccountRemainderDialog.h"

#include "network/AccountExchange.h"
#include "view/dialogs/AccountDialogHooks.h"
#include "view/dialogs/AccountInformationDialog.h"

#include <QLayout>

#include <algorithm>

namespace Dazorez {

AccountRemainderDialog::AccountRemainderDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    // The designed height holds the texts in a small Windows font; a wider system font wraps them
    // into more lines, and the form grows so that none is cut.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), std::min(needed, maximumHeight()));
    connect(laterPushButton, &QPushButton::clicked, this, &AccountRemainderDialog::skipClicked);
    connect(iHaveAccountPushButton, &QPushButton::clicked, this, &AccountRemainderDialog::iHaveAccountPushed);
    connect(createAccountPushButton, &QPushButton::clicked, this, &AccountRemainderDialog::createAccountPushed);
}

AccountRemainderDialog::~AccountRemainderDialog() = default;

// After a login or a created account the reminder has nothing more to offer: it closes, and its
// callers look at the stored and current accounts only.
void AccountRemainderDialog::iHaveAccountPushed()
{
    AccountInformationDialog dialog(this);
    dialog.setModal(true);
    if (dialog.exec() == QDialog::Accepted)
        accept();
}

void AccountRemainderDialog::createAccountPushed()
{
    if (runCreateAccountDialog(this))
        accept();
}

void AccountRemainderDialog::skipClicked()
{
    if (AccountBoxes::informationQuestion(
            "Nie utworzyłeś, ani nie zalogowałeś się na koncie Dazorez. Bez konta Dazorez nie będziesz mógł korzystać "
            "z nowego stabilnego serwera.\n\nCzy jesteś pewien, że nie chcesz tworzyć konta Dazorez i tym samym nie "
            "chcesz korzystać z nowego serwera?"))
        reject();
}

} // namespace Dazorez
