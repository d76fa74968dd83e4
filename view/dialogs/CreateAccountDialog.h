#pragma once

#include "ui_CreateAccountDialog.h"

#include <QColor>
#include <QDialog>
#include <QString>

namespace Dazorez {

// Opens an account on the Dazorez services in three pages: the account (e-mail as the login,
// password, optional nick), the personal data and an optional survey. Each field is checked as it
// is typed; Next is enabled only while the page is complete. Accepted only after the service
// created the account, which is then stored as the default account.
class CreateAccountDialog : public QDialog, public Ui::CreateAccountDialog
{
    Q_OBJECT
public:
    explicit CreateAccountDialog(QWidget* parent);
    ~CreateAccountDialog() override;

    static bool isEmailValid(const QString& email);
    static bool isPasswordValid(const QString& password);
    // Shown under a password field while the typed password breaks the rule.
    static const char* const PasswordRuleText;
    // An empty nick is valid: the nick is optional.
    static bool isNickValid(const QString& nick);

    bool isNickAvailable(const QString& nick);
    bool createAccount();
    // Whole years from the birth date to today, a year being 365 days; 0 for an impossible date.
    int computeAge() const;

public slots:
    void emailTextChanged(QString email);
    void repeatEmailTextChanged(QString repeatEmail);
    void passwordTextChanged(QString password);
    void repeatPasswordTextChanged(QString password);
    void nickTextChanged(QString nick);
    void savePasswordClicked(bool checked);
    void genderSelected();
    void birthDateSelected();
    void agreementSelected();
    void isNickAvaliableClicked();
    void nextButtonClicked();
    void backButtonClicked();
    void cancelButtonClicked();
    void question2SelectionChanged(int index);
    void question3SelectionChanged(int index);
    void question4SelectionChanged(int index);

private:
    void setupAccountPage();
    void setupPersonalDataPage();
    void setupSurveyPage();
    void updateNextButtonState();
    void leaveAccountPage();
    void leavePersonalDataPage();
    void finishSurveyPage();
    bool isBirthDateValid() const;
    void showAccountPageAgain();
    void fitTextsToFont();
    void fitSurveyTitle(int boxWidth);

    QString chatAutologinText;
    // The note below it while it is locked, with its line break.
    QString chatNote;
};

// Runs the dialog modally over the parent; true when the account was created (the login and
// reminder dialogs open it through setCreateAccountDialogRunner).
bool execCreateAccountDialog(QWidget* parent);

// Colour and weight of a label or check box, as the field messages use them.
void setLabelStyle(const QColor& colour, bool bold, QWidget* widget);

} // namespace Dazorez
