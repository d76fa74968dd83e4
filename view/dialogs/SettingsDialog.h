#pragma once

#include "ui_SettingsDialog.h"

#include <QDialog>
#include <QUrl>

#include <string>

class QWidget;

namespace Dazorez {

// The program's options and the current account's remembered-password and automatic-login flags,
// with the account's password change. Built for one opening: the opener fills it with
// loadSettings and runs it; "Zapisz ustawienia" checks every value before it stores any, and a
// refused value turns the dialog to its field's page and leaves the dialog open.
class SettingsDialog : public QDialog, public Ui::SettingsDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent);
    ~SettingsDialog() override;

    void setCurrentTab(int tabIndex);

public slots:
    void saveSettingsButtonClicked();
    void changePasswordClicked();
    void browseClicked();
    void saveUserDataClicked();
    void passwordTextChanged(const QString& password);
    void repeatPasswordTextChanged(const QString& password);
    void useProxyToggled(bool isChecked);
    void fontSizeChange(int fontSize);
    // Throws the options' error for a missing or unreadable option it needs.
    void loadSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void changePassword();
    // Turns to the page that holds the field, so that a refusal never names a field the user
    // cannot see.
    void showPageOf(QWidget* field);
    // The refusal of a field: its page, the box, then the focus in the field.
    void refuse(QWidget* field, const std::string& text);

    QUrl advertUrl;
};

// The opening steps of the settings dialog, in the one place the main window's slot and the
// account dialogs' network settings use: built over the parent, filled, put on the tab (-1 keeps
// the first), run modally, then the user's activity is marked. An error of loadSettings leaves
// before the dialog is shown.
void execSettingsDialog(QWidget* parent, int tabIndex);

} // namespace Dazorez
