#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

#include "ui_SplitDialog.h"

namespace Dazorez {

// Records a split or a reverse split of a holding: the holding, the ratio and the day. The store
// converts the buys still held on that day; the dialog shows the units before and after.
class SplitDialog : public PortfolioDialogFrame, public Ui::SplitDialog
{
    Q_OBJECT
public:
    explicit SplitDialog(QWidget* parent = nullptr);

    void clearInputs() override;

public slots:
    void okClicked();
    // Shows the units held on the chosen day and what the split makes of them.
    void updatePreview();

private:
    void onPortfolioChanged(Vuz::MessagePtr message);
    int operationType() const;
};

} // namespace Dazorez
