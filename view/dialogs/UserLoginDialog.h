#pragma once

#include "model/UserAccount.h"
#include "ui_UserLoginDialog.h"
#include "vuz/Sender.h"

#include <QDialog>
#include <QFont>

#include <string>

namespace Dazorez {

// The gate of the program: logs one of the stored accounts (or a typed one) in on the account
// service, stores it as the default account, makes it current and fetches the messages waiting
// for the user. It closes only after a successful login; closing it otherwise ends the program.
// The constructor already logs in when the first stored account logs in automatically.
class UserLoginDialog : public QDialog, public Ui_UserLoginDialog, public Vuz::Sender
{
    Q_OBJECT
public:
    // What the password field shows for a remembered password; never sent as a password.
    static const char* const RememberedPasswordText;

    explicit UserLoginDialog(QWidget* parent = nullptr);
    ~UserLoginDialog() override;

    // The form's height without the error line and the activation button.
    int compactHeight() const { return _CompactHeight; }

    std::string getNick(const std::string& login, const std::string& passwordDigest);
    bool resetPassword(const std::string& login);
    bool resendActivationEmail(const std::string& login);

public slots:
    void loginClicked();
    void cancelLoginClicked();
    void createAccountClicked();
    void useProxyChanged();
    void getMessages(UserAccountSPtr account);
    void forgetPasswordClicked();
    void resendActivationEmailClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void offerAccount(const UserAccountSPtr& account);
    void showLoginError(const std::string& error);
    // Centred on the first screen, as wide as it is, the given height.
    void placeCentred(int height, int centringHeight);
    std::string typedLogin() const;
    void fitLinkTexts();

    int _CompactHeight = 0;
    QFont _LinkFont;
};

} // namespace Dazorez
