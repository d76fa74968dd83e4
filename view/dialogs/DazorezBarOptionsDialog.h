#pragma once

#include "ui_DazorezBarOptionsDialog.h"

#include <QDialog>

#include <memory>

namespace Dazorez {

class QuotationDataServer;

// Chooses the portfolio or set whose instruments the ticker bar shows; the choice is kept in the
// workspace (dazorezbar_set_type, dazorezbar_set_name). It opens on the group the bar shows.
class DazorezBarOptionsDialog : public QDialog, public Ui_DazorezBarOptionsDialog
{
    Q_OBJECT
public:
    explicit DazorezBarOptionsDialog(QWidget* parent = nullptr);
    DazorezBarOptionsDialog(QWidget* parent, std::shared_ptr<QuotationDataServer> database);

public slots:
    // Lists the groups of the chosen type, the built-in ones first.
    void updateSetList();
    void okClicked();

private:
    std::shared_ptr<QuotationDataServer> _Database;
};

} // namespace Dazorez
