#include "utilities/ApplicationOptions.h"
#include "view/AdvertismentWebWidget.h"
#include "view/dialogs/CleanUpDatabaseDialog.h"

#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWebFrame>

#include <fstream>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// Answers the message boxes the dialog opens and remembers what they said.
class BoxAnswerer
{
public:
    BoxAnswerer()
    {
        _Timer.setInterval(5);
        QObject::connect(&_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            titles << box->windowTitle();
            texts << box->text();
            buttons << box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        _Timer.start();
    }

    QStringList titles;
    QStringList texts;
    QList<QMessageBox::StandardButtons> buttons;

private:
    QTimer _Timer;
};

const QString InvalidLimit = QString::fromUtf8("Niepoprawny limit czasu dla którego mają być wyświetlone walory.");

class CleanUpDatabaseDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The options open ./data/settings.dat on first use; give them a folder of their own.
        openOptionsInTemporaryFolder();
    }

    QWidget _MainWindow;
};

// A page on this machine: tests load nothing from anywhere else.
QUrl localPage(const TempDir& folder, const std::string& name)
{
    writeFile(folder.file(name), "<html><body>" + name + "</body></html>");
    return QUrl::fromLocalFile(QString::fromStdString(folder.file(name)));
}

void waitForLoad(AdvertismentWebWidget* view)
{
    QSignalSpy loaded(view, &QWebView::loadFinished);
    loaded.wait(2000);
}

// The web view answers an empty address with the blank page.
bool showsNoPage(AdvertismentWebWidget* view)
{
    return view->url().isEmpty() || view->url() == QUrl("about:blank");
}

} // namespace

TEST_F(CleanUpDatabaseDialogTest, FormHasItsNamesSizeHeadersAndTexts)
{
    CleanUpDatabaseDialog dialog(&_MainWindow);
    EXPECT_EQ(dialog.objectName(), "CleanUpDatabaseDialog");
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    // 428 high as built, less the hidden advert strip of 60.
    EXPECT_EQ(dialog.size(), QSize(468, 368));
    EXPECT_EQ(dialog.minimumHeight(), 368);
    EXPECT_EQ(dialog.maximumHeight(), 368);
    EXPECT_TRUE(dialog.advertWidget->isHidden());
    EXPECT_EQ(dialog.advertisementsWebView->minimumSize(), QSize(468, 60));
    EXPECT_EQ(dialog.advertisementsWebView->maximumSize(), QSize(468, 60));
    EXPECT_TRUE(dialog.advertisementsWebView->autoFillBackground());
    EXPECT_EQ(dialog.advertisementsWebView->palette().color(QPalette::Window), QColor(Qt::white));

    EXPECT_EQ(dialog.label->text(), "Wybierz rodzaj waloru:");
    EXPECT_EQ(dialog.label->maximumWidth(), 110);
    EXPECT_EQ(dialog.filterComboBox->count(), 0);
    EXPECT_EQ(dialog.filterComboBox->minimumWidth(), 100);
    EXPECT_EQ(dialog.filterComboBox->maximumWidth(), 100);
    EXPECT_EQ(dialog.label_3->text(), QString::fromUtf8("Pokaż starsze niż "));
    EXPECT_EQ(dialog.timeLimitLineEdit->text(), "7");
    EXPECT_EQ(dialog.timeLimitLineEdit->maximumWidth(), 20);
    EXPECT_EQ(dialog.label_4->text(), "dni");
    EXPECT_EQ(dialog.refreshPushButton->text(), QString::fromUtf8("Odśwież"));

    QTableWidget* table = dialog.portfolioOperationsTableWidget;
    ASSERT_EQ(table->columnCount(), 4);
    QStringList headers;
    for (int i = 0; i < table->columnCount(); ++i)
        headers << table->horizontalHeaderItem(i)->text();
    EXPECT_EQ(headers, QStringList({"Nazwa", "Ticker", "Ostatnia aktualizacja", "Czy zarchiwizowany?"}));
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(table->verticalHeader()->isHidden());

    EXPECT_EQ(dialog.label_2->text(),
              QString::fromUtf8("UWAGA: Walory oznaczone jako \"Zarchiwizowane\" nie będą wyświetlane w notowaniach, "
                                "ani analizie technicznej. Chyba, że zostanie wybrana odpowiednia opcja która to "
                                "umożliwi."));
    EXPECT_TRUE(dialog.label_2->font().bold());
    EXPECT_EQ(dialog.label_2->font().weight(), 75);
    EXPECT_EQ(dialog.label_2->styleSheet(), "color: rgb(255, 0, 0);");
    EXPECT_TRUE(dialog.label_2->wordWrap());
    EXPECT_EQ(dialog.saveChangesPushButton->text(), "Zapisz zmiany");
    EXPECT_EQ(dialog.closeDialogPushButton->text(), "Zamknij");
}

TEST_F(CleanUpDatabaseDialogTest, ADayLimitThatIsNoPositiveNumberIsReportedOncePerAction)
{
    CleanUpDatabaseDialog dialog(&_MainWindow);
    BoxAnswerer boxes;
    dialog.refreshPushButton->click();
    EXPECT_TRUE(boxes.texts.isEmpty()) << "7 days is a valid limit";

    for (const char* limit : {"0", "-3", "abc", ""}) {
        SCOPED_TRACE(limit);
        boxes.texts.clear();
        dialog.timeLimitLineEdit->setText(limit);
        dialog.refreshPushButton->click();
        EXPECT_EQ(boxes.texts, QStringList({InvalidLimit}));
        EXPECT_EQ(dialog.timeLimitLineEdit->text(), limit) << "the entered text stays";
    }
    EXPECT_EQ(boxes.titles.last(), "Dazorez");
    EXPECT_EQ(boxes.buttons.last(), QMessageBox::StandardButtons(QMessageBox::Ok));

    // A change of the kind selector checks the limit as well.
    boxes.texts.clear();
    dialog.filterComboBox->addItem("shrs");
    EXPECT_EQ(boxes.texts, QStringList({InvalidLimit}));
}

TEST_F(CleanUpDatabaseDialogTest, CloseHidesTheDialogAndKeepsItsField)
{
    CleanUpDatabaseDialog dialog(&_MainWindow);
    dialog.show();
    dialog.timeLimitLineEdit->setText("30");
    dialog.closeDialogPushButton->click();
    EXPECT_FALSE(dialog.isVisible());
    dialog.saveChangesPushButton->click(); // connected to nothing
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.timeLimitLineEdit->text(), "30");
    dialog.saveButtonClicked();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(CleanUpDatabaseDialogTest, AdvertAddressComesFromTheOptionOnTheFirstShowOnly)
{
    std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    TempDir pages;
    if (!options->contains("dialog_ad_url")) {
        CleanUpDatabaseDialog without(&_MainWindow);
        without.show();
        EXPECT_TRUE(showsNoPage(without.advertisementsWebView));
    }

    const QUrl first = localPage(pages, "first.html");
    options->set("dialog_ad_url", first.toString().toStdString());
    CleanUpDatabaseDialog dialog(&_MainWindow);
    dialog.show();
    waitForLoad(dialog.advertisementsWebView);
    EXPECT_EQ(dialog.advertisementsWebView->url(), first);

    dialog.hide();
    EXPECT_TRUE(showsNoPage(dialog.advertisementsWebView));

    options->set("dialog_ad_url", localPage(pages, "second.html").toString().toStdString());
    dialog.show();
    waitForLoad(dialog.advertisementsWebView);
    EXPECT_EQ(dialog.advertisementsWebView->url(), first);
}
