#pragma once

#include "controller/indicator_search/Query.h"
#include "controller/search/IndicatorSearchRun.h"
#include "ui_IndicatorSearchParameter.h"
#include "vuz/Sender.h"

#include <QWidget>

#include <string>

class QComboBox;

namespace Dazorez {

// One comparison of the indicator search: a component of the indicator, an operator and either
// another component or a typed constant.
class IndicatorSearchParameter : public QWidget, public Ui::IndicatorSearchParameter, public Vuz::Sender
{
    Q_OBJECT
public:
    explicit IndicatorSearchParameter(QWidget* parent = nullptr);
    ~IndicatorSearchParameter() override;

    // Offers the components the indicator draws; once, right after construction.
    void setIndicator(const std::string& indicatorKey);

    // The row as it reads now, for a search request built on the GUI thread.
    Search::ConditionRow conditionRow() const;
    // A new comparison from the current texts, or null after posting that the constant cannot
    // be read.
    IndicatorSearch::QueryParamPtr createQueryParam();

    // The numbers of the query model for the combo's current text: the position of an entry is
    // never its number (the operators are listed in another order). -1 for a text of no table.
    static int componentIndex(const QComboBox* combo);
    static int operatorIndex(const QComboBox* combo);

signals:
    void closeClicked();

public slots:
    void component2SelectionChanged(int index);
    void closeClickedHandle();
};

} // namespace Dazorez
