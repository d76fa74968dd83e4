#include "view/menutabs/IndicatorSearchParameter.h"

#include "controller/search/SearchJob.h"
#include "model/indicators/IndicatorFactory.h"

#include <QComboBox>
#include <QIcon>

namespace Dazorez {

namespace {

const std::pair<const char*, int> ComponentNumbers[] = {
    {"Wskaźnik", IndicatorSearch::QueryParam::Value},
    {"Sygnał", IndicatorSearch::QueryParam::Signal},
    {"Sygnał2", IndicatorSearch::QueryParam::Signal2},
    {"Histogram", IndicatorSearch::QueryParam::Histogram},
    {"Wartość", IndicatorSearch::QueryParam::Constant},
};

const std::pair<const char*, int> OperatorNumbers[] = {
    {">", IndicatorSearch::QueryParam::Greater},
    {">=", IndicatorSearch::QueryParam::GreaterOrEqual},
    {"<", IndicatorSearch::QueryParam::Less},
    {"<=", IndicatorSearch::QueryParam::LessOrEqual},
    {"=", IndicatorSearch::QueryParam::Equal},
};

template <size_t N>
int numberOfText(const QComboBox* combo, const std::pair<const char*, int> (&table)[N])
{
    const QString text = combo->currentText();
    for (const auto& entry : table)
        if (text == QString::fromUtf8(entry.first))
            return entry.second;
    return -1;
}

} // namespace

IndicatorSearchParameter::IndicatorSearchParameter(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    closePushButton->setIcon(QIcon(QStringLiteral("data/images/close_button_icon.png")));
    connect(indicatorComponent2ComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IndicatorSearchParameter::component2SelectionChanged);
    connect(closePushButton, &QPushButton::clicked, this, &IndicatorSearchParameter::closeClickedHandle);
}

IndicatorSearchParameter::~IndicatorSearchParameter() = default;

void IndicatorSearchParameter::setIndicator(const std::string& indicatorKey)
{
    const auto factory = IndicatorFactory::instance();
    const bool signal = factory->getSetting(indicatorKey, "signal") == "1";
    const bool signal2 = factory->getSetting(indicatorKey, "signal2") == "1";
    const bool histogram = factory->getSetting(indicatorKey, "histogram") == "1";

    const auto addToBoth = [this](const char* text) {
        indicatorComponentComboBox->addItem(QString::fromUtf8(text));
        indicatorComponent2ComboBox->addItem(QString::fromUtf8(text));
    };
    indicatorComponent2ComboBox->addItem(QString::fromUtf8("Wartość"));
    addToBoth("Wskaźnik");
    if (signal)
        addToBoth("Sygnał");
    if (signal2)
        addToBoth("Sygnał2");
    if (histogram)
        addToBoth("Histogram");
}

Search::ConditionRow IndicatorSearchParameter::conditionRow() const
{
    Search::ConditionRow row;
    row.leftComponent = componentIndex(indicatorComponentComboBox);
    row.comparison = operatorIndex(operatorComboBox);
    row.rightComponent = componentIndex(indicatorComponent2ComboBox);
    // A hidden constant field is not part of the comparison, whatever it holds.
    if (row.rightComponent == IndicatorSearch::QueryParam::Constant)
        row.valueText = valueLineEdit->text().toStdString();
    return row;
}

IndicatorSearch::QueryParamPtr IndicatorSearchParameter::createQueryParam()
{
    Search::PostingSearchReporter reporter;
    return Search::createQueryParam(conditionRow(), reporter);
}

int IndicatorSearchParameter::componentIndex(const QComboBox* combo)
{
    return numberOfText(combo, ComponentNumbers);
}

int IndicatorSearchParameter::operatorIndex(const QComboBox* combo)
{
    return numberOfText(combo, OperatorNumbers);
}

void IndicatorSearchParameter::component2SelectionChanged(int index)
{
    valueLineEdit->setVisible(index == 0);
}

void IndicatorSearchParameter::closeClickedHandle()
{
    // The receiver may destroy this row while the signal is delivered: nothing of it after.
    emit closeClicked();
}

} // namespace Dazorez
