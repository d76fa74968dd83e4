#pragma once

#include "model/UserAccount.h"
#include "ui_FirstStartDialog.h"

#include <QDialog>

#include <memory>
#include <string>

namespace Dazorez {

class DataDownloader;

// Shown once, at the first start: the refresh mode, the commissions and tax, an optional HTTP
// proxy and the Dazorez account, one page at a time. The settings are checked and stored only at
// the end; the last key before the proxy keys, first_start_wizzard, keeps it from running again.
// The window cannot be closed before the end page.
class FirstStartDialog : public QDialog, public Ui::FirstStartDialog
{
    Q_OBJECT
public:
    explicit FirstStartDialog(QWidget* parent = nullptr);
    ~FirstStartDialog() override;

    // Checks and stores every setting in turn; false after showing the first invalid one, with the
    // settings before it stored.
    bool applySettings();

    // The downloader that fetches the user id of the account just logged in or created and stores
    // it as the option user_id: the program's own unless another is given (null restores it).
    static void setUserIdDownloader(std::shared_ptr<DataDownloader> downloader);

public slots:
    void nextStart();
    void nextStep1();
    void nextStep2();
    void nextStep3();
    void nextStep5();
    void nextEnd();
    void skipAccountCreation();
    void iHaveAccountPushed();
    void createAccountPushed();
    void useProxyToggled(bool checked);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showPage(int index);
    void setClosable(bool closable);
    void fitPagesToFont();
    template <class AccountDialog>
    bool runAccountDialog();
    void accountReady(const UserAccountPtr& account);
};

} // namespace Dazorez
