#include "view/dialogs/ConvertRightIssueDialog.h"

namespace Dazorez {

namespace {

const std::string Ending = "-PP";

} // namespace

ConvertRightIssueDialog::ConvertRightIssueDialog(QWidget* parent)
    : RightsConversionDialog(parent, "ConvertRightIssueDialog")
{
    setupUi(this);
    initializeConversionForm();
}

bool ConvertRightIssueDialog::isConvertible(const std::string& name) const
{
    return name.size() >= 5 && name.compare(name.size() - Ending.size(), Ending.size(), Ending) == 0;
}

std::string ConvertRightIssueDialog::nameAfterConversion(const std::string& name) const
{
    return name.substr(0, name.size() - Ending.size()) + "-PDA";
}

} // namespace Dazorez
