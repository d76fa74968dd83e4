#pragma once

#include "controller/userdata/DataController.h"

namespace Dazorez {

// The export and the import dialog offer the same boxes under the same names; the sub-boxes of
// the portfolio and alert groups do not count on their own.
template <class Form>
UserDataSections sectionsChosenIn(const Form& form)
{
    UserDataSections s;
    s.workspace = form.workspaceCheckBox->isChecked();
    s.chartObjects = form.taCheckBox->isChecked();
    s.sets = form.setsCheckBox->isChecked();
    const bool portfolios = form.portfoliosCheckBox->isChecked();
    s.transactions = portfolios && form.transactionsCheckBox->isChecked();
    s.stopLosses = portfolios && form.portfolioStopLossCheckBox->isChecked();
    s.takeProfits = portfolios && form.portfolioTakeProfitCheckBox->isChecked();
    s.cashOperations = portfolios && form.portfolioCashCheckBox->isChecked();
    const bool alerts = form.alertsCheckBox->isChecked();
    s.userAlerts = alerts && form.userAlertsCheckBox->isChecked();
    s.stopLossAlerts = alerts && form.stopLossAlertCheckBox->isChecked();
    s.takeProfitAlerts = alerts && form.takeProfitAlertCheckBox->isChecked();
    s.userNotes = form.notesCheckBox->isChecked();
    return s;
}

} // namespace Dazorez
