#pragma once

#include "ui_AccountRemainderDialog.h"

#include <QDialog>

namespace Dazorez {

// Tells a user without an account that none is set up and offers to log in to an existing one
// or to create one; the third button puts the decision off after a question.
class AccountRemainderDialog : public QDialog, public Ui_AccountRemainderDialog
{
    Q_OBJECT
public:
    explicit AccountRemainderDialog(QWidget* parent);
    ~AccountRemainderDialog() override;

public slots:
    void iHaveAccountPushed();
    void createAccountPushed();
    void skipClicked();
};

} // namespace Dazorez
