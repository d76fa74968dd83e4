#pragma once

#include "view/dialogs/RightsConversionDialog.h"

#include "ui_ConvertRightIssueDialog.h"

namespace Dazorez {

// Shows the conversion of a portfolio's subscription rights (names ending in -PP) into the allotment certificates of the new issue.
class ConvertRightIssueDialog : public RightsConversionDialog, public Ui::ConvertRightIssueDialog
{
    Q_OBJECT
public:
    explicit ConvertRightIssueDialog(QWidget* parent = nullptr);

    bool isConvertible(const std::string& name) const override;
    std::string nameAfterConversion(const std::string& name) const override;
};

} // namespace Dazorez
