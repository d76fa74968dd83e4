#pragma once

#include "model/ImportReportEntry.h"
#include "ui_ImportPortfolioRaportDialog.h"

#include <QDialog>

#include <vector>

namespace Dazorez {

// The events of one portfolio import in a table, which the user may save as a text file. The file
// is written from the entries given, never from the table, whose cells the user can edit.
class ImportPortfolioRaportDialog : public QDialog, public Ui::ImportPortfolioRaportDialog
{
    Q_OBJECT
public:
    explicit ImportPortfolioRaportDialog(QWidget* parent = nullptr);

    void setReport(const std::vector<ImportReportEntry>& report);
    const std::vector<ImportReportEntry>& report() const { return _Report; }

public slots:
    void saveRaport();

private:
    std::vector<ImportReportEntry> _Report;
};

} // namespace Dazorez
