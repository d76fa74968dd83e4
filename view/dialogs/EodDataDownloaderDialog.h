#pragma once

#include "ui_EodDataDownloaderDialog.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"
#include "vuz/Sender.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QMovie;

namespace Dazorez {

// The background download of every end-of-day bar the database lacks, of one market kind or of
// all: the dialog starts it when shown, follows its progress and closes when it has ended.
// "Anuluj" cancels the download and closes at once; closing otherwise leaves it running.
class EodDataDownloaderDialog : public QDialog,
                                public Ui::EodDataDownloaderDialog,
                                public Vuz::Receiver,
                                public Vuz::Sender
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "EodDataDownloaderDialog"

    // Where the download is started, asked about and counted (the program's downloader by default).
    struct Tasks
    {
        std::function<std::string(const std::string& kind)> start;
        std::function<bool(const std::string& taskName)> finished;
        std::function<int(const std::string& kind)> countSteps;
    };
    static Tasks programTasks();

    explicit EodDataDownloaderDialog(QWidget* parent = nullptr, Tasks tasks = programTasks());
    ~EodDataDownloaderDialog() override;

    // "shrs", "ncon", "etf", "futr", or empty for every kind; set before the dialog is shown.
    std::string kind;
    const std::string& taskName() const { return _TaskName; }
    int stepIndex() const { return _StepIndex; }

public slots:
    void idleFunction();
    void cancelDownloading();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onProgressChanged(Vuz::MessagePtr message);

    int _MainProgress = 0;
    int _SubProgress = 0;
    QTimer _IdleTimer;
    int _StepCount = 0;
    int _StepIndex = 0;
    std::string _TaskName;
    bool _StepCountKnown = false;
    bool _Started = false;
    Tasks _Tasks;
    std::unique_ptr<QMovie> _Animation;
};

} // namespace Dazorez
