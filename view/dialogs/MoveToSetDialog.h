#pragma once

#include "view/dialogs/MoveInstrumentDialog.h"

namespace Dazorez {

// Moves an instrument from one set to another.
class MoveToSetDialog : public MoveInstrumentDialog
{
    Q_OBJECT
public:
    explicit MoveToSetDialog(QWidget* parent = nullptr);

protected:
    DataTablePtr lists() override;
    bool holds(const std::string& list) override;
    void moveBetween(const std::string& from, const std::string& to) override;
};

} // namespace Dazorez
