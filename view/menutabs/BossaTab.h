#pragma once

#include <QWidget>

namespace Dazorez {

// The broker page: accounts, orders and the live quotations of the broker's service.
class BossaTab : public QWidget
{
    Q_OBJECT
public:
    explicit BossaTab(QWidget* parent = nullptr);
    ~BossaTab() override;

    // Sets the broker page up; once, after the main window's form exists.
    void initialize();
    // Restores the table cells whose change highlight is at least a second old; every idle pass.
    void clearExpiredHighlights();
};

} // namespace Dazorez
