#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

class QDateEdit;

namespace Dazorez {

// What the conversion dialogs of allotment certificates and of subscription rights share: the
// portfolio's convertible instruments, and for the chosen one the amount held on the conversion
// date and its name after conversion. A confirmed conversion records nothing; the dialog only
// shows what the conversion concerns.
class RightsConversionDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    // Whether the dialog lists an instrument of that name, and the name it has after conversion.
    virtual bool isConvertible(const std::string& name) const = 0;
    virtual std::string nameAfterConversion(const std::string& name) const = 0;

public slots:
    void convertButtonClicked();
    void setCurrentShareInfo();

protected:
    RightsConversionDialog(QWidget* parent, const std::string& receiverName);
    // Wires the form that the dialog has just set up on itself.
    void initializeConversionForm();

    DataTablePtr shareListRows(const std::string& portfolio) override;
    void refillEnded() override;

private:
    QDateEdit* _Date = nullptr;
    QLineEdit* _NameAfterConversion = nullptr;
    QLineEdit* _ConversionAmount = nullptr;
};

} // namespace Dazorez
