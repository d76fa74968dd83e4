#include "TechnicalAnalysisTabFixture.h"

#include "controller/userdata/DataController.h"
#include "model/DataTable.h"
#include "utilities/Clock.h"
#include "view/charts/StockChart.h"
#include "view/dialogs/ExportChartToImageDialog.h"
#include "view/widgets/ShareListWidgetItem.h"

#include "support/MessageBoxRecorder.h"
#include "support/QuotationSeriesTestData.h"
#include "support/TempDir.h"

#include <QDomDocument>
#include <QFile>
#include <QTextStream>

#include <boost/date_time/posix_time/posix_time.hpp>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const NoInstrument =
    "Nie wybrano żadnego waloru. Wybierz interesujący cię walor z listy w analizie technicznej.";

struct Instrument {
    std::string name;
    std::string ticker;
    std::string source;
};

QString attr(const std::string& value)
{
    return QString::fromStdString(value).toHtmlEscaped();
}

// One drawing of the chart objects file: a horizontal line at y with a colour parameter.
QString marker(const Instrument& i, const std::string& y, const std::string& colour)
{
    return QString("<UserMarker stock_name=\"%1\" stock_ticker=\"%2\" stock_type=\"%3\" type=\"1\" interval=\"-1\">"
                   "<CtrlPoint idx=\"0\" x=\"10\" y=\"%4\"/><Param name=\"color\" value=\"%5\"/></UserMarker>")
        .arg(attr(i.name), attr(i.ticker), attr(i.source), attr(y), attr(colour));
}

QString document(const QString& markers, const char* root = "Dazorez")
{
    return QString("<?xml version=\"1.0\" encoding=\"utf-8\"?><%1 version=\"1\"><TechnicalAnalisis><UserMarkers>%2"
                   "</UserMarkers></TechnicalAnalisis></%1>")
        .arg(root, markers);
}

class ChartObjectsFileTest : public TechnicalAnalysisTabFixture
{
protected:
    void SetUp() override
    {
        // The test database lives for the whole test program.
        QuotationSeriesTestData data(*_Database);
        for (const Instrument* i : {&_Share, &_NewConnect, &_Other}) {
            if (_Database->getInstrumentId(i->name, i->ticker, i->source, true).empty())
                data.addInstrument(i->source, i->name, i->ticker);
            _Database->deleteAllUserMarkers(i->name, i->ticker, i->source);
        }
        start();
        tab().setFileChooser([this](QWidget* parent, const TechnicalAnalysisTab::FileRequest& request) {
            EXPECT_EQ(&tab(), parent);
            _Requests.push_back(request);
            return request.save ? _SavePath : _OpenPath;
        });
    }
    void TearDown() override { Clock::useSystemTime(); }

    void store(const QString& markers)
    {
        UserDataSections sections;
        sections.chartObjects = true;
        ASSERT_TRUE(DataController(*_Database, *_Workspace).importXmlData(document(markers), sections));
    }
    // The stored drawings of an instrument as y|colour, in storing order.
    std::vector<std::string> drawings(const Instrument& i) const
    {
        std::vector<std::string> found;
        const DataTablePtr rows = _Database->getAllUserMarkers(i.name, i.ticker, i.source);
        for (int r = 0; r < rows->size(); ++r) {
            const std::string id = (*rows->row(r))["id"];
            const DataTablePtr points = _Database->getUserMarkerControlPoints(id);
            found.push_back((*points->row(0))["y"] + "|" + _Database->getUserMarkerParameter(id, "color"));
        }
        return found;
    }
    void writeFile(const std::string& path, const QString& text) const
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    void select(const Instrument& i)
    {
        auto* item = new ShareListWidgetItem(QString::fromStdString(i.name), i.ticker, i.source);
        w().sharesListWidget->addItem(item);
        item->setSelected(true);
    }
    std::string question(const Instrument& i) const
    {
        return "Czy chcesz usunąć obiekty analizy technicznej dla spółki \"" + i.name + "\" przed importem danych?";
    }

    // Names with the characters that break statements built by hand.
    const Instrument _Share{"Zakłady \"Łódź\"; O'Neil", "ZLD", "shrs"};
    const Instrument _NewConnect{"Zakłady \"Łódź\"; O'Neil", "ZLN", "ncon"};
    const Instrument _Other{"Gęś SA", "GES", "shrs"};
    TempDir _Dir;
    QString _SavePath;
    QString _OpenPath;
    std::vector<TechnicalAnalysisTab::FileRequest> _Requests;
    ScopedMessageBoxRecorder _Boxes;
};

TEST_F(ChartObjectsFileTest, ExportWithoutASelectedInstrumentOnlyTellsSo)
{
    tab().exportChartToFile();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Dazorez", _Boxes->boxes()[0].title);
    EXPECT_EQ(NoInstrument, _Boxes->boxes()[0].text);
    EXPECT_EQ(SystemMessageBoxContent::Icon::Information, _Boxes->boxes()[0].icon);
    EXPECT_TRUE(_Requests.empty());
}

TEST_F(ChartObjectsFileTest, ExportThenImportGivesTheDrawingsBackExactly)
{
    store(marker(_Share, "12.5", "'red\";--") + marker(_Share, "13.5", "zielony ż") + marker(_Other, "99.5", "blue"));
    Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-05 12:00:00"));
    select(_Share);
    _SavePath = QString::fromStdString(_Dir.file("out.dzx"));
    tab().exportChartToFile();
    ASSERT_EQ(1u, _Requests.size());
    EXPECT_TRUE(_Requests[0].save);
    EXPECT_EQ(QString::fromUtf8("AT_Zakłady \"Łódź\"; O'Neil_2024_03_05.dzx"), _Requests[0].fileName);
    EXPECT_EQ("Dazorez Export File (*.dzx)", _Requests[0].nameFilter);
    EXPECT_EQ("dzx", _Requests[0].defaultSuffix);
    EXPECT_TRUE(_Boxes->boxes().empty());

    QFile file(_SavePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument written;
    ASSERT_TRUE(written.setContent(QString::fromUtf8(file.readAll())));
    EXPECT_EQ("Dazorez", written.documentElement().tagName());
    const QDomNodeList markers = written.elementsByTagName("UserMarker");
    ASSERT_EQ(2, markers.size()) << "only the chosen instrument's drawings";
    EXPECT_EQ(QString::fromStdString(_Share.name), markers.at(0).toElement().attribute("stock_name"));

    _Database->deleteAllUserMarkers(_Share.name, _Share.ticker, _Share.source);
    _OpenPath = _SavePath;
    _Boxes->answerNext(false);
    tab().importChartFromFile();
    ASSERT_EQ(2u, _Requests.size());
    EXPECT_FALSE(_Requests[1].save);
    EXPECT_EQ("Dazorez Export File (*.dzx)", _Requests[1].nameFilter);
    EXPECT_EQ(QString::fromUtf8("wybierz plik który ma zostać zaimportowany"), _Requests[1].fileName);
    EXPECT_EQ((std::vector<std::string>{"12.5|'red\";--", "13.5|zielony ż"}), drawings(_Share));
    EXPECT_EQ((std::vector<std::string>{"99.5|blue"}), drawings(_Other));
    ASSERT_EQ(2u, _Boxes->boxes().size());
    EXPECT_EQ(question(_Share), _Boxes->boxes()[0].text);
    EXPECT_EQ("Dazorez - Import danych", _Boxes->boxes()[1].title);
    EXPECT_EQ("Dane zostały pomyślnie zaimportowane", _Boxes->boxes()[1].text);
}

TEST_F(ChartObjectsFileTest, AFailedWriteIsReported)
{
    select(_Share);
    _SavePath = QString::fromStdString(_Dir.file("no such folder/out.dzx"));
    tab().exportChartToFile();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Błąd zapisy", _Boxes->boxes()[0].title);
    EXPECT_EQ("Nie można zapisać pliku.", _Boxes->boxes()[0].text);
    EXPECT_EQ(SystemMessageBoxContent::Icon::Error, _Boxes->boxes()[0].icon);
}

TEST_F(ChartObjectsFileTest, OneQuestionPerInstrumentAndYesDeletesOnlyThatInstrumentsDrawings)
{
    store(marker(_Share, "1.5", "old") + marker(_NewConnect, "2.5", "old") + marker(_Other, "3.5", "old"));
    // Three drawings of the NewConnect share (same name as the share), then one of the other share.
    const QString text = document(marker(_NewConnect, "20.5", "new") + marker(_NewConnect, "21.5", "new")
                                  + marker(_NewConnect, "22.5", "new") + marker(_Other, "30.5", "new"));
    _Boxes->answerNext(true);
    _Boxes->answerNext(false);
    EXPECT_TRUE(tab().importFromXmlStr(text));

    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(question(_NewConnect), boxes[0].text);
    EXPECT_EQ(question(_Other), boxes[1].text);
    EXPECT_EQ("Dazorez - Import danych", boxes[0].title);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, boxes[0].buttons);
    EXPECT_EQ(SystemMessageBoxContent::DefaultButton::Yes, boxes[0].defaultButton);

    EXPECT_EQ((std::vector<std::string>{"20.5|new", "21.5|new", "22.5|new"}), drawings(_NewConnect));
    EXPECT_EQ((std::vector<std::string>{"1.5|old"}), drawings(_Share)) << "same name, another instrument";
    EXPECT_EQ((std::vector<std::string>{"3.5|old", "30.5|new"}), drawings(_Other));
}

TEST_F(ChartObjectsFileTest, TheChartsOwnDrawingsGoOnlyWhenAllThreeMatch)
{
    store(marker(_Share, "1.5", "old") + marker(_NewConnect, "2.5", "old"));
    w().shareTaChart->setShareData(_Share.name, _Share.ticker);
    ASSERT_EQ(_Share.name, w().shareTaChart->getStockName());

    _Boxes->setDefaultAnswer(true);
    EXPECT_TRUE(tab().importFromXmlStr(document(marker(_NewConnect, "5.5", "new"))));
    EXPECT_EQ((std::vector<std::string>{"1.5|old"}), drawings(_Share));
    EXPECT_EQ((std::vector<std::string>{"5.5|new"}), drawings(_NewConnect));

    EXPECT_TRUE(tab().importFromXmlStr(document(marker(_Share, "6.5", "new"))));
    EXPECT_EQ((std::vector<std::string>{"6.5|new"}), drawings(_Share));
}

TEST_F(ChartObjectsFileTest, AFailedImportLeavesEveryDrawingAsItWas)
{
    store(marker(_Share, "1.5", "old") + marker(_Other, "3.5", "old"));
    // The second new drawing cannot be stored.
    _Database->query(__LINE__, "CREATE TEMP TRIGGER refuse_param BEFORE INSERT ON user_marker_parameters "
                               "WHEN NEW.value = 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    _Boxes->setDefaultAnswer(true);
    const QString text = document(marker(_Share, "7.5", "new") + marker(_Other, "8.5", "refused"));
    EXPECT_FALSE(tab().importFromXmlStr(text));
    _Database->query(__LINE__, "DROP TRIGGER refuse_param;");

    EXPECT_EQ((std::vector<std::string>{"1.5|old"}), drawings(_Share));
    EXPECT_EQ((std::vector<std::string>{"3.5|old"}), drawings(_Other));
    EXPECT_FALSE(_Database->isTransactionOpen());
}

TEST_F(ChartObjectsFileTest, TextsThatAreNoChartObjectsFileGiveTheReadFailure)
{
    store(marker(_Share, "1.5", "old"));
    const std::vector<QString> texts = {document(marker(_Share, "9.5", "new"), "Other"), "<Dazorez><Techni",
                                        "not xml at all"};
    for (const QString& text : texts) {
        _Boxes->clear();
        writeFile(_Dir.file("in.dzx"), text);
        _OpenPath = QString::fromStdString(_Dir.file("in.dzx"));
        tab().importChartFromFile();
        ASSERT_EQ(1u, _Boxes->boxes().size()) << text.toStdString();
        EXPECT_EQ("Błąd odczytu", _Boxes->boxes()[0].title);
        EXPECT_EQ("Nie można otworzyć pliku.", _Boxes->boxes()[0].text);
        EXPECT_EQ((std::vector<std::string>{"1.5|old"}), drawings(_Share));
    }
    // A file that cannot be opened, and a cancelled dialog.
    _Boxes->clear();
    _OpenPath = QString::fromStdString(_Dir.file("missing.dzx"));
    tab().importChartFromFile();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Błąd odczytu", _Boxes->boxes()[0].title);
    _Boxes->clear();
    _OpenPath.clear();
    tab().importChartFromFile();
    EXPECT_TRUE(_Boxes->boxes().empty());
}

TEST_F(ChartObjectsFileTest, TheImageExportNeedsAnInstrumentOnTheChartAndReusesItsDialog)
{
    tab().exportChartToImage();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ(NoInstrument, _Boxes->boxes()[0].text);
    EXPECT_EQ(nullptr, tab().exportImageDialog());

    w().shareTaChart->setShareData(_Share.name, _Share.ticker);
    tab().exportChartToImage();
    ExportChartToImageDialog* first = tab().exportImageDialog();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->isModal());
    EXPECT_TRUE(first->isVisible());
    first->close();
    tab().exportChartToImage();
    EXPECT_EQ(first, tab().exportImageDialog());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(&tab(), first->parentWidget());
}

} // namespace
