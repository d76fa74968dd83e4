#pragma once

#include "ui_ExportPortfolioDialog.h"

#include <QDialog>

namespace Dazorez {

// Writes one portfolio, with the lists the user ticks, into a portfolio file.
class ExportPortfolioDialog : public QDialog, public Ui_ExportPortfolioDialog
{
    Q_OBJECT
public:
    explicit ExportPortfolioDialog(QWidget* parent = nullptr);

public slots:
    void exportPortfolio();
};

} // namespace Dazorez
