#pragma once

#include <QWidget>

namespace Dazorez {

// The main window's start page: the session summary, the indices, the clock and the news views.
// Its widgets are built by the main window's form; the tab drives them.
class WelcomeTab : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeTab(QWidget* parent = nullptr);
    ~WelcomeTab() override;

    // Takes the page's widgets over; once, after the main window's form exists.
    void initialize();
    // Keeps the clock and the session countdown current; every idle pass.
    void updateSessionCountdown();
};

} // namespace Dazorez
