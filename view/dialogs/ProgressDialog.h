#pragma once

#include "ui_ProgressDialog.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Dazorez {

class InitialDownloadProgress;

// The small modal window of a long download, shown while nothing else of the program can be used.
// Nothing else runs the message engine at that time, so the dialog's own idle pass does.
//
// The driver, usually a download thread, writes the overall value, the caption and the done flag
// into progress(), a guarded object that the idle pass reads on the GUI thread; the dialog closes
// itself at 100 or when done. The lower bar follows the reply reader's "ParseXmlData" progress.
class ProgressDialog : public QDialog, public Ui::ProgressDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "ProgressDialog"

    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    // Shared with the driver, so that a driver still writing after the dialog is gone writes
    // into this object and not into freed memory.
    const std::shared_ptr<InitialDownloadProgress>& progress() const { return _Progress; }

public slots:
    void idleFunction();

private:
    void onProgressChanged(Vuz::MessagePtr message);

    int _SubProgress = 0;
    std::shared_ptr<InitialDownloadProgress> _Progress;
    QTimer _IdleTimer;
};

} // namespace Dazorez
