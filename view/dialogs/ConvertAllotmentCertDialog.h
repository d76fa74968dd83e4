#pragma once

#include "view/dialogs/RightsConversionDialog.h"

#include "ui_ConvertAllotmentCertDialog.h"

namespace Dazorez {

// Shows the conversion of a portfolio's allotment certificates (names ending in -PDA) into the shares of the same base name.
class ConvertAllotmentCertDialog : public RightsConversionDialog, public Ui::ConvertAllotmentCertDialog
{
    Q_OBJECT
public:
    explicit ConvertAllotmentCertDialog(QWidget* parent = nullptr);

    bool isConvertible(const std::string& name) const override;
    std::string nameAfterConversion(const std::string& name) const override;
};

} // namespace Dazorez
