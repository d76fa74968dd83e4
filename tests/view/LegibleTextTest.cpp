// What a user reads stays whole and readable: the accents of Polish capitals in every list and
// table of the program, selected rows, dates in Polish while numbers keep their decimal point, and
// the program's own page for a web page that fails to load.

#include "platform/gui/ProgramFont.h"
#include "platform/gui/ProgramStyle.h"
#include "view/InformationTableWidget.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"
#include "view/menutabs/AlertsTableWidget.h"
#include "view/menutabs/FundsQuotationTableWidget.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/menutabs/SearchResultTableWidget.h"
#include "view/widgets/PortfolioTableView.h"

#include "support/Screenshot.h"
#include "support/TextInk.h"
#include "support/TempDir.h"
#include "support/TestService.h"

#include "ui_MainWindowFrame.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QNetworkReply>
#include <QPainter>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebElement>
#include <QWebFrame>

#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const PolishCapitals = "ŻÓŁĆ ŚĘĄ";

// The program's style and its font at the given pixel size, put back afterwards.
class ProgramLook
{
public:
    explicit ProgramLook(int pixelSize)
    {
        _Style = QApplication::style()->objectName();
        _Font = QApplication::font();
        QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QStringLiteral("Plastique"))));
        QFont font(installProgramFontFamily());
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
    }
    ~ProgramLook()
    {
        QApplication::setFont(_Font);
        QApplication::setStyle(_Style);
    }

private:
    QString _Style;
    QFont _Font;
};

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The rows of the picture, between top and bottom (exclusive), that hold dark ink within the
// columns from left to right.
int inkRows(const QImage& image, const QRect& area)
{
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y))) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The text drawn in the font with room all round: the rows its ink covers.
int unclippedInkRows(const QFont& font, const QString& text)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(20, 100), text);
    painter.end();
    return inkRows(image, image.rect());
}

struct ItemViewMaker
{
    const char* name;
    // A view of the class inside the host, with one row showing the text; returns the view and
    // the rectangle of that row's first cell in the viewport.
    std::function<QAbstractItemView*(QWidget* host, const QString& text)> make;
};

template <class Table>
ItemViewMaker tableOf(const char* name)
{
    return {name, [](QWidget* host, const QString& text) -> QAbstractItemView* {
                auto* table = new Table(host);
                table->setSortingEnabled(false);
                table->setColumnCount(std::max(1, table->columnCount()));
                table->setRowCount(1);
                table->setItem(0, 0, new QTableWidgetItem(text));
                table->setColumnWidth(0, 200);
                // Only the text's ink is measured.
                table->setShowGrid(false);
                // As the tables' fill helpers do.
                table->resizeRowsToContents();
                return table;
            }};
}

const std::vector<ItemViewMaker>& itemViews()
{
    static const std::vector<ItemViewMaker> makers = {
        {"QListWidget",
         [](QWidget* host, const QString& text) -> QAbstractItemView* {
             auto* list = new QListWidget(host);
             list->addItem(text);
             list->addItem(text);
             return list;
         }},
        {"QTreeWidget",
         [](QWidget* host, const QString& text) -> QAbstractItemView* {
             auto* tree = new QTreeWidget(host);
             tree->setHeaderHidden(true);
             tree->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
             return tree;
         }},
        tableOf<QTableWidget>("QTableWidget"),
        tableOf<InformationTableWidget>("InformationTableWidget"),
        tableOf<AlertsTableWidget>("AlertsTableWidget"),
        tableOf<SearchResultTableWidget>("SearchResultTableWidget"),
        tableOf<PortfolioTableView>("PortfolioTableView"),
        tableOf<QuotationTableView>("QuotationTableView"),
        tableOf<FundsQuotationTableWidget>("FundsQuotationTableWidget"),
        tableOf<FuturesQuotationTableWidget>("FuturesQuotationTableWidget"),
        tableOf<IndicesQuotationTableView>("IndicesQuotationTableView"),
    };
    return makers;
}

QRect firstCell(QAbstractItemView& view)
{
    return view.visualRect(view.model()->index(0, 0));
}

// WCAG's relative luminance and contrast ratio.
double luminance(QColor colour)
{
    auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The selected row's background (the colour at its right end, past the text) and the pixel of
// the row that contrasts most with it (the text's core).
double selectedRowContrast(QAbstractItemView& view, const QRect& row)
{
    const QImage image = view.viewport()->grab().toImage();
    const QColor background = image.pixelColor(row.right() - 2, row.center().y());
    double best = 1.0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + 120 && x <= row.right(); ++x)
            best = std::max(best, contrast(background, image.pixelColor(x, y)));
    return best;
}

} // namespace

namespace {

// Runs the check on a view of every list and table class, one row showing the text, at the
// program's font size and a larger one that the settings allow.
void forEveryItemView(const QString& text, const std::function<void(QAbstractItemView&, const std::string&)>& check)
{
    ASSERT_FALSE(installProgramFontFamily().isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    for (const int pixelSize : {11, 14}) {
        ProgramLook look(pixelSize);
        for (const ItemViewMaker& maker : itemViews()) {
            const std::string name = std::string(maker.name) + (pixelSize == 11 ? "" : "-14px");
            SCOPED_TRACE(name);
            QWidget host;
            host.resize(400, 200);
            QAbstractItemView* view = maker.make(&host, text);
            view->setGeometry(0, 0, 400, 200);
            check(*view, name);
        }
    }
}

} // namespace

TEST(LegibleRows, TheAccentsOfCapitalsInARowAreDrawnWhole)
{
    const QString text = QString::fromUtf8(PolishCapitals);
    forEveryItemView(text, [&text](QAbstractItemView& view, const std::string& name) {
        // No focus frame around the current row: only the text's ink is measured.
        view.setFocusPolicy(Qt::NoFocus);
        view.window()->show();
        QApplication::processEvents();
        const QRect cell = firstCell(view);
        ASSERT_TRUE(cell.isValid());
        const QImage image = view.viewport()->grab().toImage();
        EXPECT_EQ(unclippedInkRows(view.font(), text), inkRows(image, cell.adjusted(2, 0, -2, 0)));
        if (name == "QListWidget")
            saveScreenshot(*view.window(), "LegibleRows-QListWidget");
    });
}

// The selected row of a view with the keyboard's focus: the style draws its focus frame on the
// row's edge, and the accents that reach up to that edge must neither be cut nor crossed by it.
TEST(LegibleRows, TheAccentsOfASelectedRowStandWholeInsideItsFocusFrame)
{
    const QString text = QString::fromUtf8(PolishCapitals);
    forEveryItemView(text, [&text](QAbstractItemView& view, const std::string& name) {
        view.window()->show();
        const TextInk ink = selectedCellInk(view, view.model()->index(0, 0));
        const QPalette& palette = view.palette();
        EXPECT_EQ(unclippedTextRows(view.font(), text, palette.color(QPalette::Active, QPalette::HighlightedText),
                                    palette.color(QPalette::Active, QPalette::Highlight)),
                  ink.textRows);
        EXPECT_EQ(0, ink.crossedRows) << "the focus frame runs through the text";
        if (name == "QListWidget")
            saveScreenshot(*view.window(), "LegibleRows-SelectedQListWidget");
    });
}

// A combo box's pop-up list (the export dialog's bold target combo): the tails of "j" and "p" and
// the accents of capitals stand whole in its rows, and the current row's frame stays off them.
TEST(LegibleRows, AComboBoxsPopUpListKeepsTailsAndAccentsWhole)
{
    ASSERT_FALSE(installProgramFontFamily().isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    const QStringList texts = {QStringLiteral("Eksportuj na serwer"), QString::fromUtf8(PolishCapitals)};
    for (const int pixelSize : {11, 14}) {
        ProgramLook look(pixelSize);
        SCOPED_TRACE(std::to_string(pixelSize) + " px");
        QWidget host;
        host.resize(400, 100);
        auto* combo = new QComboBox(&host);
        QFont bold = combo->font();
        bold.setBold(true);
        combo->setFont(bold);
        combo->addItems(texts);
        combo->setGeometry(10, 10, 380, combo->sizeHint().height());
        host.show();
        QApplication::processEvents();
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible());
        const QPalette& palette = view->palette();
        const QColor text = palette.color(QPalette::Active, QPalette::Text);
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        // The second entry chosen with the keyboard; the first one shown plain.
        const TextInk chosen = selectedCellInk(*view, view->model()->index(1, 0));
        EXPECT_EQ(unclippedTextRows(view->font(), texts[1], palette.color(QPalette::Active, QPalette::HighlightedText),
                                    palette.color(QPalette::Active, QPalette::Highlight)),
                  chosen.textRows);
        EXPECT_EQ(0, chosen.crossedRows) << "the focus frame runs through the text";
        const QImage image = view->viewport()->grab().toImage();
        const QRect first = view->visualRect(view->model()->index(0, 0));
        EXPECT_EQ(unclippedTextRows(view->font(), texts[0], text, base), textInkIn(image, first, text, base).textRows);
        if (pixelSize == 11)
            saveScreenshot(*view, "LegibleRows-ComboPopUp");
        combo->hidePopup();
    }
}

TEST(LegibleRows, TheAccentHelperFindsTheInkAboveTheAscent)
{
    const QString family = installProgramFontFamily();
    ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    for (const int pixelSize : {11, 14, 20}) {
        SCOPED_TRACE(pixelSize);
        QFont font(family);
        font.setPixelSize(pixelSize);
        // Measured from the glyphs' pixels, not from the font's metrics.
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int baseline = 60;
        painter.drawText(QPoint(10, baseline), QString::fromUtf8("ŻÓŁĆŚŃĘĄ"));
        painter.end();
        int top = baseline;
        for (int y = 0; y < image.height() && top == baseline; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    top = y;
                    break;
                }
        const int above = std::max(0, (baseline - top) - QFontMetrics(font).ascent());
        EXPECT_GE(accentOverhang(font), above);
        EXPECT_GE(textLineHeight(font), QFontMetrics(font).height() + 2 * above);
    }
}

TEST(LegibleSelection, ASelectedRowReadsAtAContrastOfFourAndAHalfToOne)
{
    ProgramLook look(11);
    const QString text = QString::fromUtf8("BUDOMEX");
    struct Case
    {
        const char* name;
        bool inMainWindow; // the main window's form gives its own palette to what it holds
    };
    for (const Case c : {Case{"alone", false}, Case{"in the main window", true}}) {
        for (const bool active : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (active ? ", active" : ", inactive"));
            QMainWindow window;
            Ui::MainWindowFrame frame;
            if (c.inMainWindow)
                frame.setupUi(&window);
            auto* list = new QListWidget();
            list->addItems({QStringLiteral("AGORA"), text, QStringLiteral("COMARCH")});
            window.setCentralWidget(list);
            window.resize(300, 200);
            window.show();
            list->setCurrentRow(1);
            // Another window takes the focus away for the inactive case.
            QWidget other;
            if (active) {
                QApplication::setActiveWindow(&window);
                list->setFocus();
            } else {
                other.show();
                QApplication::setActiveWindow(&other);
            }
            QApplication::processEvents();
            ASSERT_EQ(active, window.isActiveWindow());
            const QRect row = list->visualItemRect(list->item(1));
            EXPECT_GE(selectedRowContrast(*list, row), 4.5);
            if (active && c.inMainWindow)
                saveScreenshot(*list, "LegibleSelection-MainWindowList");
        }
    }
}

// Dates and times that Qt shows come out in Polish (calendars, date fields, the file dialogs'
// dates); numbers keep their decimal point in inputs and in stored values.
TEST(PolishDates, CalendarsDateFieldsAndFileDialogsArePolishAndNumbersKeepTheirPoint)
{
    const QChar pointBefore = QLocale().decimalPoint();
    ProgramLook look(11);

    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 1, 15));
    calendar.show();
    QApplication::processEvents();
    QStringList buttons;
    for (const QToolButton* button : calendar.findChildren<QToolButton*>())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("styczeń"))) << buttons.join(',').toStdString();
    saveScreenshot(calendar, "PolishDates-Calendar");

    QDateEdit field(QDate(2026, 12, 15));
    field.setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    field.show();
    QApplication::processEvents();
    EXPECT_EQ(QString::fromUtf8("15 grudnia 2026"), field.text());

    TempDir folder;
    const QString path = QString::fromStdString(folder.path()) + QStringLiteral("/wykres.png");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(10, 5)), QFileDevice::FileModificationTime));
    }
    // 123 456 bytes: 120.5625 KiB.
    const QString bigPath = QString::fromStdString(folder.path()) + QStringLiteral("/notowania.csv");
    {
        QFile file(bigPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(123456, 'x'));
    }
    QFileDialog dialog(nullptr, QString(), QString::fromStdString(folder.path()));
    dialog.setViewMode(QFileDialog::Detail);
    // The size column as wide as the dialog makes it for "128.88 GB", whatever width the toolkit's
    // settings kept from an earlier dialog.
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        tree->header()->resizeSection(1, tree->fontMetrics().horizontalAdvance(QStringLiteral("128.88 GB")));
    dialog.show();
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(nullptr, files);
    ASSERT_NE(nullptr, dialog.proxyModel());
    QString date;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QTest::qWait(20);
        const QModelIndex shown = dialog.proxyModel()->mapFromSource(files->index(path, 3));
        date = shown.data().toString();
        if (!date.isEmpty())
            break;
    }
    EXPECT_EQ(QStringLiteral("15.12.2026 10:05"), date);
    // The details keep the widths the dialog gives its columns (the name's room for some 26 wide
    // letters), and the date column holds the Polish date whole.
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(nullptr, details);
    const QFontMetrics metrics = details->fontMetrics();
    EXPECT_GE(details->header()->sectionSize(0), metrics.horizontalAdvance(QString(20, QLatin1Char('w'))));
    QApplication::processEvents();
    const QModelIndex shownDate = dialog.proxyModel()->mapFromSource(files->index(path, 3));
    EXPECT_GE(details->header()->sectionSize(3), details->sizeHintForIndex(shownDate).width()) << "the date is cut";
    // So does the size column a Polish size with its decimal comma.
    const QModelIndex shownSize = dialog.proxyModel()->mapFromSource(files->index(bigPath, 1));
    EXPECT_EQ(QString::fromUtf8("120,56 KiB"), shownSize.data().toString());
    EXPECT_GE(details->header()->sectionSize(1), details->sizeHintForIndex(shownSize).width()) << "the size is cut";
    saveScreenshot(dialog, "PolishDates-FileDialog");
    dialog.close();

    // Inputs keep the decimal point they had before.
    EXPECT_EQ(pointBefore, QLocale().decimalPoint());
    QDoubleSpinBox spin;
    spin.setDecimals(2);
    spin.setValue(1.5);
    spin.show();
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("1") + pointBefore + QStringLiteral("50"), spin.text());
    // Stored values: the C library formats with a point.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
    EXPECT_STREQ("1.50", buffer);
    EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
}

class WebErrorPageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }
    void TearDown() override { _Service->clearFailures(); }

    static QString address(const char* path) { return QString("https://127.0.0.1:%1%2").arg(_Service->port()).arg(path); }

    // Loads the address into the view, which shows a page of its own first; waits for the end of the
    // load and for what the test expects of it (the error page of an HTTP failure comes with a load
    // of its own, after the first one ended). The bound only ends a wait for a page that never comes.
    static void load(QWebView& view, const QString& address, const std::function<bool()>& expected)
    {
        view.setHtml(QStringLiteral("<html><head><title>Poprzednia</title></head><body>Poprzednia strona</body></html>"));
        bool finished = false;
        const QMetaObject::Connection done = QObject::connect(&view, &QWebView::loadFinished, [&finished] { finished = true; });
        view.load(QUrl(address));
        QTest::qWaitFor([&] { return finished && expected(); }, 20000);
        QObject::disconnect(done);
    }
    static void load(QWebView& view, const QString& address, const QString& title)
    {
        load(view, address, [&view, title] { return view.title() == title; });
    }

    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> WebErrorPageTest::_Service;

TEST_F(WebErrorPageTest, AFailedLoadShowsThePolishPageWithTheAddressAndARetryLink)
{
    struct Case
    {
        const char* what;
        const char* mode; // the service's failure, none for a fault of our own
        const char* path;
        bool trusted;     // the service's CA given to the view
        bool fails;
    };
    const Case cases[] = {
        {"a page served", nullptr, "/dazorez/wiadomosc", true, false},
        {"an HTTP error with a page of the server", TestService::ErrorPage, "/dazorez/wiadomosc", true, true},
        {"an unknown page", nullptr, "/nie/ma/takiej/strony", true, true},
        {"a reply cut off", TestService::Drop, "/dazorez/wiadomosc", true, true},
        {"a certificate refused", nullptr, "/dazorez/wiadomosc", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode)
            ASSERT_TRUE(_Service->setFailure(c.path, c.mode, 1));
        ProgramWebView view(nullptr);
        SecureWebAccess::install(&view, c.trusted ? _Service->caCertificatePath().toStdString() : std::string());
        view.resize(800, 400);
        view.show();
        const QString wanted = address(c.path);
        load(view, wanted, QString::fromUtf8(c.fails ? "Nie można wyświetlić strony" : "Wiadomość"));
        const QString html = view.page()->mainFrame()->toHtml();
        if (c.fails) {
            EXPECT_EQ(QString::fromUtf8("Nie można wyświetlić strony"), view.title());
            EXPECT_TRUE(html.contains(wanted)) << html.toStdString();
            const QWebElement retry = view.page()->mainFrame()->findFirstElement(QStringLiteral("a"));
            EXPECT_EQ(QString::fromUtf8("Spróbuj ponownie"), retry.toPlainText());
            EXPECT_EQ(wanted, retry.attribute(QStringLiteral("href")));
        } else {
            EXPECT_EQ(QString::fromUtf8("Wiadomość"), view.title());
        }
        if (c.mode)
            _Service->clearFailures();
    }
}

TEST_F(WebErrorPageTest, ARefusedConnectionShowsThePolishPage)
{
    // Nothing listens on port 1 of the loopback address.
    ProgramWebView view(nullptr);
    SecureWebAccess::install(&view, _Service->caCertificatePath().toStdString());
    view.show();
    load(view, QStringLiteral("https://127.0.0.1:1/"), QString::fromUtf8("Nie można wyświetlić strony"));
    EXPECT_EQ(QString::fromUtf8("Nie można wyświetlić strony"), view.title());
    saveScreenshot(view, "WebErrorPage-Refused");
}

TEST_F(WebErrorPageTest, AnOfferedFileLeavesThePageAsItWas)
{
    ProgramWebView view(nullptr);
    SecureWebAccess::install(&view, _Service->caCertificatePath().toStdString());
    view.page()->setForwardUnsupportedContent(true);
    int offered = 0;
    QObject::connect(view.page(), &QWebPage::unsupportedContent, [&offered](QNetworkReply* reply) {
        ++offered;
        reply->abort();
    });
    view.show();
    load(view, address("/pliki/dane.csv"), [&offered] { return offered == 1; });
    EXPECT_EQ(1, offered);
    EXPECT_EQ(QStringLiteral("Poprzednia"), view.title());
    EXPECT_EQ(QStringLiteral("Poprzednia strona"), view.page()->mainFrame()->toPlainText().trimmed());
}

TEST(WebErrorPage, TheAddressIsShownAsTextNeverAsMarkup)
{
    const QString html = WebErrorPage::errorHtml(QUrl(QStringLiteral("https://127.0.0.1:1/a?b=<script>x</script>&c=\"d\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("\"d\"")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Spróbuj ponownie")));
}
