#include "view/dialogs/AddStopLossDialog.h"
#include "view/dialogs/AddTakeProfitDialog.h"
#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/ConvertAllotmentCertDialog.h"
#include "view/dialogs/ConvertRightIssueDialog.h"
#include "view/dialogs/DividendOperationDialog.h"
#include "view/dialogs/RemoveStopLossDialog.h"
#include "view/dialogs/RemoveTakeProfitDialog.h"

#include "app/StartupRoutine.h"
#include "platform/gui/ProgramFont.h"

#include "../FormCheck.h"
#include "PortfolioDialogsFixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>
#include <memory>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

using PortfolioDialogFormsTest = PortfolioDialogsTest;

void expectOrderForm(QWidget& form, const char* what)
{
    const QByteArray date = QByteArray("Data ustawienia ") + what + ":";
    const QByteArray button = QByteArray("Ustaw ") + what;
    expectFormItems(form, {{"label_12", "QLabel", "Aktyalny portfel:"},
                           {"currentPortfolioComboBox", "QComboBox", nullptr},
                           {"sharesListWidget", "QListWidget", nullptr},
                           {"quickSearchGroupBox", "QGroupBox", "Szybkie szukanie:"},
                           {"quickSearchTextLineEdit", "QLineEdit", ""},
                           {"advertWidget", "QWidget", nullptr},
                           {"advertisementsWebView", "Dazorez::AdvertismentWebWidget", nullptr},
                           {"dateLabel", "QLabel", date.constData()},
                           {"dateEdit", "QDateEdit", nullptr},
                           {"getPricePushButton", "QPushButton", "Pobierz cenę"},
                           {"priceLabel", "QLabel", "Cena aktywacji"},
                           {"amountLabel", "QLabel", "Ilość"},
                           {"getAmountPushButton", "QPushButton", "Wszystko"},
                           {"worthLabel", "QLabel", "Przewidywana wartość transakcji"},
                           {"worthLineEdit", "QLineEdit", nullptr},
                           {"operationTypeLabel", "QLabel", "Typ operacji"},
                           {"standardOperationTypeRadioButton", "QRadioButton", "Standardowa"},
                           {"intradayOperationTypeRadioButton", "QRadioButton", "Daytrading"},
                           {"commissionLabel", "QLabel", "Prowizja"},
                           {"percentRadioButton", "QRadioButton", "%"},
                           {"valueRadioButton", "QRadioButton", "PLN"},
                           {"minimumCommissionLabel", "QLabel", "Minimalna prowizja"},
                           {"alertSettingsWidget", "QWidget", nullptr},
                           {"alertLabel", "QLabel", "Wybierz akcję po osiągnieciu wybranego poziomu"},
                           {"dialogAlertCheckBox", "QCheckBox", "Pokaż okno z komunikatem"},
                           {"soundAlertCheckBox", "QCheckBox", "Sygnał dźwiekowy"},
                           {"showRemoveFromPortfolioDlgCheckBox", "QCheckBox", "Pokaż okno sprzedaży z portfela"},
                           {"notesWidget", "QWidget", nullptr},
                           {"notesLabel", "QLabel", "Notatka:"},
                           {"noteTextEdit", "QPlainTextEdit", nullptr},
                           {"profitBeforeTaxTitleLabel", "QLabel", "Zysk przed opodatkowaniem:"},
                           {"profitTitleLabel", "QLabel", "Zysk po opodatkowaniu:"},
                           {"addPushButton", "QPushButton", button.constData()}});
}

} // namespace

TEST_F(PortfolioDialogFormsTest, AddDialogsShowTheirFormWithTheSellWindowOptionHidden)
{
    struct Case
    {
        std::function<std::unique_ptr<QDialog>()> make;
        const char* title;
        const char* what;
    };
    const Case cases[] = {
        {[] { return std::make_unique<AddTakeProfitDialog>(nullptr); }, "Dazorez - Dodaj take profit", "take profit"},
        {[] { return std::make_unique<AddStopLossDialog>(nullptr); }, "Dazorez - Dodaj stop loss", "stop loss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(QString::fromUtf8(c.title), dialog->windowTitle());
        expectOrderForm(*dialog, c.what);
        EXPECT_TRUE(dialog->findChild<QWidget*>("advertWidget")->isHidden());
        EXPECT_TRUE(dialog->findChild<QWidget*>("showRemoveFromPortfolioDlgCheckBox")->isHidden());
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("standardOperationTypeRadioButton")->isChecked());
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("percentRadioButton")->isChecked());
        EXPECT_EQ(QDate(2024, 3, 5), dialog->findChild<QDateEdit*>("dateEdit")->date());
        EXPECT_EQ("dd-MM-yyyy", dialog->findChild<QDateEdit*>("dateEdit")->displayFormat());
        EXPECT_TRUE(dialog->findChildren<QCalendarWidget*>().isEmpty());
        EXPECT_EQ(Qt::Monday, dialog->findChild<QDateEdit*>("dateEdit")->calendarWidget()->firstDayOfWeek());
        EXPECT_EQ(468, dialog->maximumWidth());
        EXPECT_EQ(150, dialog->findChild<QLineEdit*>("quickSearchTextLineEdit")->maximumWidth());
        EXPECT_EQ(80, dialog->findChild<QPlainTextEdit*>("noteTextEdit")->maximumHeight());
        EXPECT_EQ(QSize(468, 60), dialog->findChild<QWidget*>("advertisementsWebView")->maximumSize());

    }
}

// In the program's style and font, the price button beside the date has room around its text
// beyond the tightest fit, and the date and its caption still show whole.
TEST_F(PortfolioDialogFormsTest, ThePriceButtonHasRoomBesideTheDate)
{
    const QString previousStyle = QApplication::style()->objectName();
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(StartupRoutine::preferredStyle)));
    const QString family = installProgramFontFamily();
    ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    const QFont previousFont = QApplication::font();
    QFont programFont(family);
    programFont.setPixelSize(11);
    QApplication::setFont(programFont);
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [] { return std::make_unique<AddTakeProfitDialog>(nullptr); },
        [] { return std::make_unique<AddStopLossDialog>(nullptr); }};
    for (const auto& make : makers) {
        std::unique_ptr<QDialog> dialog = make();
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        QCoreApplication::processEvents();
        auto* price = dialog->findChild<QPushButton*>("getPricePushButton");
        EXPECT_GE(price->width() - price->sizeHint().width(), 8) << price->width();
        auto* date = dialog->findChild<QDateEdit*>("dateEdit");
        EXPECT_GE(date->width(), date->sizeHint().width());
        auto* caption = dialog->findChild<QLabel*>("dateLabel");
        EXPECT_GE(caption->width(), caption->sizeHint().width());
    }
    QApplication::setFont(previousFont);
    QApplication::setStyle(previousStyle);
}

TEST_F(PortfolioDialogFormsTest, RemoveDialogsShowTheStoredRecordReadOnly)
{
    struct Case
    {
        std::function<std::unique_ptr<QDialog>()> make;
        const char* title;
        const char* date;
        const char* button;
    };
    const Case cases[] = {
        {[] { return std::make_unique<RemoveTakeProfitDialog>(nullptr); }, "Dazorez - Usuń take profit",
         "Data ustawienia take profit:", "Usuń take profit"},
        {[] { return std::make_unique<RemoveStopLossDialog>(nullptr); }, "Dazorez - Usuń stop loss",
         "Data ustawienia stop loss:", "Usuń stop loss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(QString::fromUtf8(c.title), dialog->windowTitle());
        expectFormItems(*dialog, {{"label_12", "QLabel", "Aktualny portfel:"},
                                  {"label", "QLabel", "Wybierz walor:"},
                                  {"label_2", "QLabel", "Podaj nazwę waloru:"},
                                  {"quickSearchGroupBox", "QGroupBox", "Szybkie szukanie:"},
                                  {"dateLabel", "QLabel", c.date},
                                  {"priceLabel", "QLabel", "Cena aktywacji"},
                                  {"amountLabel", "QLabel", "Ilość"},
                                  {"worthLabel", "QLabel", "Przewidywana wartość transakcji"},
                                  {"commissionLabel", "QLabel", "Prowizja"},
                                  {"commissionUnitLabel", "QLabel", "zł"},
                                  {"percentUnitLabel", "QLabel", "%"},
                                  {"percentCommissionLineEdit", "QLineEdit", nullptr},
                                  {"profitBeforeTaxTitleLabel", "QLabel", "Zysk przed opodatkowaniem"},
                                  {"profitTitleLabel", "QLabel", "Zysk po opodatkowaniu"},
                                  {"advertisementsWebView", "Dazorez::AdvertismentWebWidget", nullptr},
                                  {"removePushButton", "QPushButton", c.button}});
        for (const char* field : {"dateEdit", "priceLineEdit", "amountLineEdit", "worthLineEdit", "commissionLineEdit",
                                  "percentCommissionLineEdit"})
            EXPECT_FALSE(dialog->findChild<QWidget*>(field)->isEnabled()) << field;
        EXPECT_TRUE(dialog->findChild<QLineEdit*>("worthLineEdit")->isReadOnly());
        EXPECT_TRUE(dialog->findChild<QWidget*>("advertWidget")->isHidden());
        // Before the first refill the commission shows the form's placeholder.
        EXPECT_EQ("0.38", dialog->findChild<QLineEdit*>("commissionLineEdit")->text());
    }
}

TEST_F(PortfolioDialogFormsTest, CashAndDividendFormsCarryTheirTexts)
{
    CashOperationDialog cash;
    EXPECT_EQ(QString::fromUtf8("Dazorez - Wpłata"), cash.windowTitle());
    expectFormItems(cash, {{"label_12", "QLabel", "Aktualny portfel:"},
                           {"valueLabel", "QLabel", "Wartość wpłaty do portfela:"},
                           {"dateLabel", "QLabel", "Data wpłaty:"},
                           {"label_3", "QLabel", "Opis:"},
                           {"valueLineEdit", "QLineEdit", ""},
                           {"paymantDateEdit", "QDateEdit", nullptr},
                           {"descriptionLineEdit", "QLineEdit", ""},
                           {"okPushButton", "QPushButton", "Wpłać"},
                           {"cancelPushButton", "QPushButton", "Anuluj"}});
    EXPECT_EQ(QDate(1989, 1, 1), cash.paymantDateEdit->minimumDate());
    EXPECT_EQ(QDate(2024, 3, 5), cash.paymantDateEdit->date());

    DividendOperationDialog dividend;
    EXPECT_EQ(QString::fromUtf8("Dazorez - Dywidenda"), dividend.windowTitle());
    expectFormItems(dividend, {{"label_12", "QLabel", "Aktyalny portfel:"},
                               {"netRadioButton", "QRadioButton", "Netto"},
                               {"grossRadioButton", "QRadioButton", "Brutto"},
                               {"valueLabel", "QLabel", "Wartość dywidendy:"},
                               {"label", "QLabel", "Podatek:"},
                               {"label_2", "QLabel", "%"},
                               {"dateLabel", "QLabel", "Data wpłaty:"},
                               {"label_3", "QLabel", "Opis:"},
                               {"descriptionLineEdit", "QLineEdit", "Dywidenda ze spółki: "},
                               {"helpPushButton", "QPushButton", ""},
                               {"okPushButton", "QPushButton", "Wpłata"},
                               {"cancelPushButton", "QPushButton", "Anuluj"}});
    EXPECT_EQ(50, dividend.taxLineEdit->maximumWidth());
    EXPECT_EQ(QSize(20, 20), dividend.helpPushButton->maximumSize());
    EXPECT_EQ("border: none;", dividend.helpPushButton->styleSheet());
}

TEST_F(PortfolioDialogFormsTest, ConversionFormsCarryTheirTexts)
{
    ConvertAllotmentCertDialog certificates;
    EXPECT_EQ(QString::fromUtf8("Dazorez - Konwertuj Prawa Do Akcji"), certificates.windowTitle());
    expectFormItems(certificates, {{"label_12", "QLabel", "Aktyalny portfel:"},
                                   {"label", "QLabel", "Wybierz walor:"},
                                   {"label_2", "QLabel", "Podaj nazwę waloru:"},
                                   {"label_3", "QLabel", "Data konwersji:"},
                                   {"label_4", "QLabel", "Konwertuj na:"},
                                   {"label_5", "QLabel", "Ilość do konwersji:"},
                                   {"nameAfterConversionLineEdit", "QLineEdit", ""},
                                   {"conversionAmountLineEdit", "QLineEdit", ""},
                                   {"convertPushButton", "QPushButton", "Dokonaj konwersji"}});
    EXPECT_FALSE(certificates.nameAfterConversionLineEdit->isEnabled());
    EXPECT_EQ(120, certificates.nameAfterConversionLineEdit->maximumWidth());
    EXPECT_EQ(QDate(2024, 3, 5), certificates.dateEdit->date());

    ConvertRightIssueDialog rights;
    EXPECT_EQ(QString::fromUtf8("Dazorez - Konwertuj Prawa Poboru"), rights.windowTitle());
    expectFormItems(rights, {{"label_8", "QLabel", "Cena Prawa Poboru:"},
                             {"label_4", "QLabel", "Konwertuj na:"},
                             {"label_5", "QLabel", "Cena nowej emisji:"},
                             {"label_6", "QLabel", "Ilość do konwersji:"},
                             {"rightIssuePriceLineEdit", "QLineEdit", ""},
                             {"newIssuePriceLineEdit", "QLineEdit", ""},
                             {"totalPriceLineEdit", "QLineEdit", ""},
                             {"convertPushButton", "QPushButton", "Dokonaj konwersji"}});
    EXPECT_TRUE(rights.label_7->text().contains(QString::fromUtf8("Całkowita cena zakupu akcji nowej emisji")));
    EXPECT_TRUE(rights.label_7->text().contains(QString::fromUtf8("(cena PP + cena nowej emisji)")));
    EXPECT_FALSE(rights.rightIssuePriceLineEdit->isEnabled());
    EXPECT_FALSE(rights.totalPriceLineEdit->isEnabled());
}
