#pragma once

#include <QWidget>

#include <string>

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

public slots:
    // Shows the instrument's information on the page.
    void selectShareListItem(const std::string& name, const std::string& source);
};

} // namespace Dazorez
