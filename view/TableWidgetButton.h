#pragma once

#include <QPushButton>

#include <map>
#include <string>

namespace Dazorez {

// A push button placed in a table cell. It carries what its row stands for (an alert's id, an
// instrument's name, ticker and source), so that one slot behind a signal mapper serves every row.
class TableWidgetButton : public QPushButton
{
    Q_OBJECT
public:
    TableWidgetButton(const QString& text, QWidget* parent = nullptr);
    ~TableWidgetButton() override;

    // Reading a key that is not there adds it with an empty value, as a map's operator[] does.
    std::map<std::string, std::string> properties;
};

} // namespace Dazorez
