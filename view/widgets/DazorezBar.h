#pragma once

#include <QWidget>

#include <string>

namespace Dazorez {

// The ticker strip docked to the top edge of the primary screen, a window of its own outside the
// main window. It shows the instruments of one portfolio or one set, chosen in its options and
// kept in the workspace.
class DazorezBar : public QWidget
{
    Q_OBJECT
public:
    explicit DazorezBar(int height);
    ~DazorezBar() override;

    // Takes the group to show from the workspace again ("portfolio" or "stock_set" and its name).
    void loadInstruments();

    const std::string& setType() const { return _SetType; }
    const std::string& setName() const { return _SetName; }

private:
    std::string _SetType;
    std::string _SetName;
};

} // namespace Dazorez
