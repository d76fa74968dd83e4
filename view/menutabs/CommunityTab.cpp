#include "view/menutabs/CommunityTab.h"

#include "model/UserAccountsManager.h"

#include "ui_CommunityPage.h"

#include <QIcon>
#include <QTabWidget>

namespace Dazorez {

CommunityTab::CommunityTab(QWidget* parent)
    : QWidget(parent)
{
}

CommunityTab::~CommunityTab() = default;

void CommunityTab::initialize()
{
    _Page->chatLoginErrorLabel->hide();
    _Page->chatWidget->hide();
    QTableWidget* messages = _Page->chatMessageTableWidget;
    messages->setColumnCount(2);
    messages->setWordWrap(true);
    messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messages->setContextMenuPolicy(Qt::CustomContextMenu);
    _Page->chatNickLineEdit->setFocus();
    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    UserAccountPtr account = accounts->getCurrentAccount();
    if (!account)
        account = accounts->getDefaultAccount();
    if (account) {
        _Page->chatNickLineEdit->setText(QString::fromStdString(account->getNick()));
        _Page->connectChatPushButton->setFocus();
    }
}

void CommunityTab::clearNewMessageIcon()
{
    // The page sits in the stack of the main window's tab widget.
    QWidget* stack = parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs)
        tabs->setTabIcon(tabs->indexOf(this), QIcon());
}

void CommunityTab::updateChat() {}

} // namespace Dazorez
