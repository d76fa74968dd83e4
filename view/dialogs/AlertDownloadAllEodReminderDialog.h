#pragma once

#include "ui_AlertDownloadAllEodReminderDialog.h"

#include <QDialog>

#include <memory>

namespace Dazorez {

class ApplicationOptions;

// Shown before an alert is added while the data of all instruments are not downloaded in the
// background: recommends that setting, opens the settings, or stops the reminder for good
// (option alert_download_all_eod_reminder).
class AlertDownloadAllEodReminderDialog : public QDialog, public Ui::AlertDownloadAllEodReminderDialog
{
    Q_OBJECT
public:
    // Without options, the program's.
    explicit AlertDownloadAllEodReminderDialog(std::shared_ptr<ApplicationOptions> options = nullptr);
    ~AlertDownloadAllEodReminderDialog() override;

public slots:
    void okButtonClicked();
    // Opens the settings on their third tab; the reminder stays open.
    void goToSettingsButtonClicked();

private:
    std::shared_ptr<ApplicationOptions> _Options;
};

} // namespace Dazorez
