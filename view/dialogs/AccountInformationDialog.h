#pragma once

#include "ui_AccountInformationDialog.h"

#include <QDialog>

#include <string>

namespace Dazorez {

// Logs an existing account in from a guided step (the reminder, the first-start wizard). On
// Accepted the account is stored as the default account with automatic login off and is the
// current account, holding this login's sid and the password's digest in memory; on Rejected
// nothing has been stored.
class AccountInformationDialog : public QDialog, public Ui_AccountInformationDialog
{
    Q_OBJECT
public:
    explicit AccountInformationDialog(QWidget* parent);
    ~AccountInformationDialog() override;

    std::string getNick(const std::string& login, const std::string& passwordDigest);
    bool resetPassword(const std::string& login);

public slots:
    void loginClicked();
    void forgetPasswordClicked();
};

} // namespace Dazorez
