#pragma once

#include <QWidget>

namespace Dazorez {

// The information page: company news and corporate actions of the chosen instrument.
class InformationTab : public QWidget
{
    Q_OBJECT
public:
    explicit InformationTab(QWidget* parent = nullptr);
    ~InformationTab() override;

    // Sets the page's web views and tool buttons up; once, after the main window's form exists.
    void setupWebViews();
};

} // namespace Dazorez
