// The pages of automatic strategies: only the new-template page reacts, showing the help of the
// chosen activation type and the rule widgets that a complex activator needs.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "model/indicators/IndicatorFactory.h"

#include <QIcon>

namespace Dazorez {

namespace {

const char* const InstantHelp =
    "<b>Aktywacja natychmiastowa</b> - strategia tego typu wywołuje zadaną \"Akcję\" natychmiast bez sprawdzania "
    "jakichkolwiek warunków. Podobnie jak tradycyjne zlecenia składane na giełdzie.";
const char* const SimpleHelp =
    "<b>Prosty aktywator</b> - strategia tego typu wywołuję zadaną \"Akcję\" po spełnieniu prostych warunków które są "
    "zadane poniżej.";
const char* const ComplexHelp =
    "<b>Złożony aktywator</b> - strategia tego typu wywołuję zadaną \"Akcję\" po spełnieniu warunku zadanego poniżej. "
    "Zadany warunek składa się ze zdefiniowanych wcześniej prostych aktywatorów, które są połaczone operacjami "
    "logicznymi tj.: I, LUB, ALBO itp.";

} // namespace

void BossaTab::initStrategyTemplatePage()
{
    _Page->activatorTypeHelperLabel->setText(QString::fromUtf8(InstantHelp));
    _Page->activatorTypeHelperLabel->hide();
    _Page->complexActivatorHelperLabel->hide();
    for (QWidget* complexOnly : {static_cast<QWidget*>(_Page->createStrategyTemplateComplexRuleGroupBox),
                                 static_cast<QWidget*>(_Page->createStrategyTemplateRuleNameWidget),
                                 static_cast<QWidget*>(_Page->createStrategyTemplateAddRemoveRuleWidget),
                                 static_cast<QWidget*>(_Page->createStrategyTemplateRuleListView)})
        complexOnly->hide();
    QComboBox* indicators = _Page->createStrategyTemplateIndicatorComboBox;
    indicators->clear();
    for (const std::string& key : IndicatorFactory::instance()->getIndicatorList())
        indicators->addItem(QIcon(), QString::fromStdString(key));
}

void BossaTab::newStrategyTemplateActivationTypeChanged()
{
    const char* help = nullptr;
    bool complex = false;
    if (_Page->newStrategyTemplateInstantActivationRadioButton->isChecked()) {
        help = InstantHelp;
    } else if (_Page->newStrategyTemplateSimpleActivationRadioButton->isChecked()) {
        help = SimpleHelp;
    } else if (_Page->newStrategyTemplateComplexActivationRadioButton->isChecked()) {
        help = ComplexHelp;
        complex = true;
    } else {
        return;
    }
    _Page->activatorTypeHelperLabel->setText(QString::fromUtf8(help));
    for (QWidget* complexOnly : {static_cast<QWidget*>(_Page->createStrategyTemplateComplexRuleGroupBox),
                                 static_cast<QWidget*>(_Page->createStrategyTemplateRuleNameWidget),
                                 static_cast<QWidget*>(_Page->createStrategyTemplateAddRemoveRuleWidget),
                                 static_cast<QWidget*>(_Page->createStrategyTemplateRuleListView)})
        complexOnly->setVisible(complex);
}

} // namespace Dazorez
