#pragma once

#include <QDialog>

namespace Dazorez {

// Chooses the portfolio or set whose instruments the ticker bar shows; the choice is kept in the
// workspace.
class DazorezBarOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DazorezBarOptionsDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
