#include "view/dialogs/ConvertAllotmentCertDialog.h"

namespace Dazorez {

namespace {

const std::string Ending = "-PDA";

} // namespace

ConvertAllotmentCertDialog::ConvertAllotmentCertDialog(QWidget* parent)
    : RightsConversionDialog(parent, "ConvertAllotmentCertDialog")
{
    setupUi(this);
    initializeConversionForm();
}

bool ConvertAllotmentCertDialog::isConvertible(const std::string& name) const
{
    return name.size() >= 6 && name.compare(name.size() - Ending.size(), Ending.size(), Ending) == 0;
}

std::string ConvertAllotmentCertDialog::nameAfterConversion(const std::string& name) const
{
    return name.substr(0, name.size() - Ending.size());
}

} // namespace Dazorez
