#pragma once

#include "model/DataTable.h"

#include "ui_MoveInstrumentForm.h"

#include <QDialog>

#include <string>

namespace Dazorez {

// Moves one instrument from one of the user's lists (a portfolio, a set) to another: the lists
// that hold it to choose from, every other list to choose as the target.
class MoveInstrumentDialog : public QDialog, public Ui::MoveInstrumentForm
{
    Q_OBJECT
public:
    // Stores the instrument, shows "name (ticker)" and refills both choosers.
    void setStock(const std::string& name, const std::string& ticker, const std::string& source);
    // Makes that list the one moved from, when it holds the instrument.
    void setSourceList(const std::string& name);

    const std::string& stockName() const { return _Name; }
    const std::string& stockTicker() const { return _Ticker; }
    const std::string& stockSource() const { return _Source; }

public slots:
    void move();

protected:
    explicit MoveInstrumentDialog(QWidget* parent);

    // The lists (name, display_name), whether one holds the instrument, and the move itself.
    virtual DataTablePtr lists() = 0;
    virtual bool holds(const std::string& list) = 0;
    virtual void moveBetween(const std::string& from, const std::string& to) = 0;

private:
    void refillTargets();

    std::string _Name;
    std::string _Ticker;
    std::string _Source;
};

} // namespace Dazorez
