#include "view/MainWindow.h"

#include "network/DataDownloader.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/NumberText.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/UserLoginDialog.h"
#include "view/widgets/LazyFileIcon.h"
#include "vuz/events/Messages.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

// The status bar: connection state, the two buttons for writing to the authors, the download
// speed; and the switch between online and offline work.

namespace Dazorez {

QString downloadSpeedText(float kib, const std::string& caption)
{
    if (kib == 0.0f || caption.empty())
        return QString();
    QString amount;
    if (kib < 1.0f)
        amount = QString(" %1 B   ").arg(shownNumber(static_cast<double>(kib) * 1024.0, 0));
    else if (kib < 1024.0f)
        amount = QString(" %1 KB   ").arg(shownNumber(static_cast<double>(kib), 2));
    else
        amount = QString(" %1 MB   ").arg(shownNumber(static_cast<double>(kib) / 1024.0, 2));
    return QString::fromUtf8("Pobieranie: ") + QString::fromUtf8(caption.c_str()) + amount;
}

namespace {

QPushButton* authorsButton(QStatusBar* bar, const char* icon, QSize size, const char* tip)
{
    auto* button = new QPushButton(QString(), bar);
    button->setMinimumSize(size);
    button->setIcon(lazyFileIcon(QString::fromLatin1(icon)));
    button->setIconSize(size);
    button->setToolTip(QString::fromUtf8(tip));
    button->setMouseTracking(true);
    return button;
}

} // namespace

void MainWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    connectionStatusButton = new QPushButton(QString(), bar);
    connectionStatusButton->setMaximumSize(20, 20);
    connectionStatusButton->setFlat(true);
    connectionStatusButton->setMouseTracking(true);
    connect(connectionStatusButton, &QPushButton::clicked, this, [this] { showLogDialog(); });
    bar->addWidget(connectionStatusButton, 0);

    QPushButton* suggestion =
        authorsButton(bar, "data/images/send_suggestion_icon.png", QSize(105, 20),
                      "Kliknij ten przycisk, aby wysłać sugestię do autorów programu Dazorez.");
    connect(suggestion, &QPushButton::clicked, this, [this] { showSendSuggestionDialog(); });
    bar->addWidget(suggestion, 0);

    QPushButton* bugReport =
        authorsButton(bar, "data/images/send_bug_report_icon.png", QSize(80, 20),
                      "Kliknij ten przycisk, aby wysłać informacje o błędzie do autorów programu Dazorez.");
    connect(bugReport, &QPushButton::clicked, this, [this] { showSendBugReportDialog(); });
    bar->addWidget(bugReport, 0);

    downloadSpeedLabel = new QLabel(bar);
    downloadSpeedLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    downloadSpeedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(downloadSpeedLabel, 1);
}

void MainWindow::setConnectionStatus(int status)
{
    const char* icon = nullptr;
    const char* tip = nullptr;
    switch (status) {
    case 0:
        icon = "data/images/connection_error_icon.png";
        tip = "Problem z nawiazaniem połączenia z serwerem.\n"
              "Naciśnij ikonę z wykrzyknikiem aby uzyskać więcej informacji.";
        break;
    case 1:
        icon = "data/images/connected_icon.png";
        tip = "Połączenie z serwerem działa poprawnie.";
        break;
    case 2:
        icon = "data/images/disconnected_icon.png";
        tip = "Połączenie z serwerem nie zostało jeszcze nawiązane.";
        break;
    default:
        return;
    }
    if (!connectionStatusButton)
        return;
    connectionStatusButton->setIcon(lazyFileIcon(QString::fromLatin1(icon)));
    connectionStatusButton->setToolTip(QString::fromUtf8(tip));
}

void MainWindow::downloadSpeedStatusFunction()
{
    std::string caption;
    // Count and caption are taken together under the downloader's lock: a download thread adding
    // between two reads would lose its kilobytes or name the wrong instrument.
    const float kib = DataDownloader::instance()->takeSpeedReading(caption);
    if (downloadSpeedLabel)
        downloadSpeedLabel->setText(downloadSpeedText(kib, caption));
}

void MainWindow::switchOfflineMode()
{
    const std::shared_ptr<ApplicationOptions> options = _Options ? _Options : ApplicationOptions::instance();
    if (options->get<bool>(Option::OfflineMode)) {
        options->set(Option::OfflineMode, false);
        action_SwitchOfflineOnlineMode->setText(QString::fromUtf8("Przełącz w tryb offline"));
        LogManager::instance()->log("Show user login dialog");
        execLoginDialog();
    } else {
        options->set(Option::OfflineMode, true);
        action_SwitchOfflineOnlineMode->setText(QString::fromUtf8("Przełącz w tryb online"));
    }
}

void MainWindow::execLoginDialog()
{
    UserLoginDialog dialog;
    dialog.exec();
}

void MainWindow::onShowErrorDialog(Vuz::MessagePtr message)
{
    const auto error = std::dynamic_pointer_cast<MsgShowErrorDialog>(message);
    if (!error)
        return;
    showDialogError(error->getTitle(), error->getMessage());
}

// Single-instrument downloads also fetch the instrument's news unless the user paused that.
void MainWindow::setPauseInformationDownload(bool checked)
{
    informationDownloadEnabled = !checked;
    QPushButton* button = pauseInformationDownloadPushButton;
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
    button->setIcon(lazyFileIcon(QString::fromLatin1(checked ? "data/images/play_button_icon.png"
                                                       : "data/images/pause_button_icon.png")));
    button->setToolTip(QString::fromUtf8(checked ? "Wznów pobieranie informacji" : "Wstrzymaj pobieranie informacji"));
}

} // namespace Dazorez
