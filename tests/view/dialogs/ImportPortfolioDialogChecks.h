#pragma once

#include "view/dialogs/ImportPortfolioDialog.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include <initializer_list>

namespace Dazorez::Testing {

// After a refused file the dialog is the user's again: open, every control enabled, no progress.
inline void expectReadyForAnotherImport(ImportPortfolioDialog& dialog)
{
    EXPECT_TRUE(dialog.isVisible());
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.importPortfolioPushButton, dialog.cancelPushButton,
                                                            dialog.createPortfolioPushButton,
                                                            dialog.portfolioListComboBox})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(dialog.progressBar->isHidden());
}

} // namespace Dazorez::Testing
