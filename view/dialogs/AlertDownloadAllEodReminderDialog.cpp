#include "view/dialogs/AlertDownloadAllEodReminderDialog.h"

#include "network/AccountExchange.h"
#include "utilities/ApplicationOptions.h"

#include <algorithm>

namespace Dazorez {

namespace {

const char* const reminderKey = Option::AlertDownloadAllEodReminder.name;
// The settings tab of the background downloads.
const int downloadsSettingsTab = 2;

} // namespace

AlertDownloadAllEodReminderDialog::AlertDownloadAllEodReminderDialog(std::shared_ptr<ApplicationOptions> options)
    : QDialog(nullptr), _Options(std::move(options))
{
    setupUi(this);
    // The warning's last paragraph must not be cut off where the font is larger than the form's.
    resize(width(), std::max(height(), heightForWidth(width())));
    connect(okPushButton, &QPushButton::clicked, this, &AlertDownloadAllEodReminderDialog::okButtonClicked);
    connect(goToSettingsPushButton, &QPushButton::clicked, this,
            &AlertDownloadAllEodReminderDialog::goToSettingsButtonClicked);
}

AlertDownloadAllEodReminderDialog::~AlertDownloadAllEodReminderDialog() = default;

void AlertDownloadAllEodReminderDialog::okButtonClicked()
{
    if (dontShowAgainCheckBox->isChecked()) {
        const std::shared_ptr<ApplicationOptions> options = _Options ? _Options : ApplicationOptions::instance();
        options->set(reminderKey, "1");
        options->save(reminderKey);
    }
    accept();
}

void AlertDownloadAllEodReminderDialog::goToSettingsButtonClicked()
{
    // The main window installs the opener; it runs the settings dialog over itself.
    showSettingsDialog(downloadsSettingsTab);
}

} // namespace Dazorez
