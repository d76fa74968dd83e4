#include "view/menutabs/TechnicalAnalysisTab.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/DataController.h"
#include "platform/SystemMessageBox.h"
#include "utilities/Clock.h"
#include "utilities/OwnerOnlyFile.h"
#include "utilities/XmlText.h"
#include "view/MainWindow.h"
#include "view/charts/StockChart.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/ExportChartToImageDialog.h"
#include "view/dialogs/FileChoice.h"
#include "view/widgets/ShareListWidgetItem.h"

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <tuple>

namespace Dazorez {

namespace {

const char* const FileFilter = "Dazorez Export File (*.dzx)";
const char* const ImportTitle = "Dazorez - Import danych";

// Save dialogs confirm before an existing file is replaced; open dialogs take existing files only.
QString askFileName(QWidget* parent, const TechnicalAnalysisTab::FileRequest& request)
{
    QFileDialog dialog(parent, fileDialogCaption(request.save), QString());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setNameFilters({request.nameFilter});
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

struct Instrument {
    std::string name;
    std::string ticker;
    std::string source;
    bool operator==(const Instrument& other) const
    {
        return std::tie(name, ticker, source) == std::tie(other.name, other.ticker, other.source);
    }
};

// The instruments whose drawings the document carries, each once, in the order of first appearance.
std::vector<Instrument> documentInstruments(const QDomElement& root)
{
    std::vector<Instrument> instruments;
    for (QDomElement section = root.firstChildElement("TechnicalAnalisis"); !section.isNull();
         section = section.nextSiblingElement("TechnicalAnalisis"))
        for (QDomElement markers = section.firstChildElement("UserMarkers"); !markers.isNull();
             markers = markers.nextSiblingElement("UserMarkers"))
            for (QDomElement marker = markers.firstChildElement("UserMarker"); !marker.isNull();
                 marker = marker.nextSiblingElement("UserMarker")) {
                const Instrument instrument{marker.attribute("stock_name").toStdString(),
                                            marker.attribute("stock_ticker").toStdString(),
                                            marker.attribute("stock_type").toStdString()};
                if (std::find(instruments.begin(), instruments.end(), instrument) == instruments.end())
                    instruments.push_back(instrument);
            }
    return instruments;
}

} // namespace

void TechnicalAnalysisTab::showNoInstrumentBox()
{
    showDialogInformation("Dazorez",
                          "Nie wybrano żadnego waloru. Wybierz interesujący cię walor z listy w analizie technicznej.");
}

void TechnicalAnalysisTab::exportChartToFile()
{
    const QList<QListWidgetItem*> selected = _MainWindow->sharesListWidget->selectedItems();
    auto* item = selected.isEmpty() ? nullptr : dynamic_cast<ShareListWidgetItem*>(selected.first());
    if (!item) {
        showNoInstrumentBox();
        return;
    }
    // The item carries its own source code, also in the lists of portfolios and sets, where the
    // list as a whole has none.
    DataController controller(*_Database, *_Workspace);
    const QString text = controller.exportChartObjects(item->text().toStdString(), item->ticker, item->source, 4).first;

    const auto today = Clock::localTime().date();
    const QDate date(today.year(), today.month(), today.day());
    const QString proposed = "AT_" + item->text() + date.toString("_yyyy_MM_dd") + ".dzx";
    FileRequest request;
    request.save = true;
    request.nameFilter = FileFilter;
    request.defaultSuffix = "dzx";
    request.fileName = proposed;
    const QString path = _FileChooser ? _FileChooser(this, request) : askFileName(this, request);
    if (path.isEmpty())
        return;
    // Written beside the old file and put in its place only when complete.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text) && restrictToOwner(file);
    if (written) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << text;
        out.flush();
        written = out.status() == QTextStream::Ok && file.commit();
    }
    if (!written)
        showFileWriteFailure();
}

void TechnicalAnalysisTab::importChartFromFile()
{
    FileRequest request;
    request.nameFilter = FileFilter;
    request.fileName = QString::fromUtf8("wybierz plik który ma zostać zaimportowany");
    const QString path = _FileChooser ? _FileChooser(this, request) : askFileName(this, request);
    if (path.isEmpty())
        return;
    const std::optional<QString> text = readChosenText(path);
    if (!text)
        return;
    if (importFromXmlStr(*text))
        showDialogInformation(ImportTitle, "Dane zostały pomyślnie zaimportowane");
    else
        showFileReadFailure();
}

bool TechnicalAnalysisTab::importFromXmlStr(QString str)
{
    QDomDocument document;
    // A file the import would refuse asks no question and deletes nothing.
    if (!XmlText::parseWritable(str, document) || document.documentElement().tagName() != QLatin1String("Dazorez"))
        return false;

    Charts::StockChart& chart = *_MainWindow->shareTaChart;
    const Instrument shown{chart.getStockName(), chart.getStockTicker(), chart.getStockType()};
    // Every question is answered before anything is written.
    std::vector<Instrument> toDelete;
    bool reload = false;
    for (const Instrument& instrument : documentInstruments(document.documentElement())) {
        const bool yes = askDialogQuestion(ImportTitle,
                                           "Czy chcesz usunąć obiekty analizy technicznej dla spółki \"" + instrument.name
                                     + "\" przed importem danych?",
                                           SystemMessageBoxContent::DefaultButton::Yes);
        if (yes)
            toDelete.push_back(instrument);
        if (!shown.name.empty() && instrument == shown)
            reload = true;
    }

    UserDataSections sections;
    sections.chartObjects = true;
    DataController controller(*_Database, *_Workspace);
    bool imported = false;
    // The deletions and the import stand or fall together.
    _Database->beginTransaction();
    try {
        for (const Instrument& instrument : toDelete) {
            // The chart holds only the drawings of the interval it shows; the others are in the
            // database alone.
            if (!shown.name.empty() && instrument == shown)
                chart.removeAllUserMarkers();
            _Database->deleteAllUserMarkers(instrument.name, instrument.ticker, instrument.source);
        }
        imported = controller.importXmlData(str, sections, nullptr, true);
    } catch (...) {
        _Database->rollbackTransaction();
        if (reload)
            chart.loadUserMarkers();
        throw;
    }
    if (imported)
        _Database->endTransaction();
    else
        _Database->rollbackTransaction();
    if (reload)
        chart.loadUserMarkers();
    return imported;
}

void TechnicalAnalysisTab::exportChartToImage()
{
    if (_MainWindow->shareTaChart->getStockName().empty()) {
        showNoInstrumentBox();
        return;
    }
    if (!_ExportImageDialog)
        _ExportImageDialog = new ExportChartToImageDialog(this);
    _ExportImageDialog->setModal(true);
    _ExportImageDialog->show();
    _ExportImageDialog->raise();
}

} // namespace Dazorez
