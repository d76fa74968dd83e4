#pragma once

#include "ui_DownloadDialog.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QDialog>

#include <memory>

class QMovie;

namespace Dazorez {

// The small frameless busy window over the main window while a download the user started runs:
// a throbber, the progress of the reply being read and a stop button. The main window keeps one
// for the whole run and hides it between downloads; whoever shows it connects the stop button.
class DownloadDialog : public QDialog, public Ui::DownloadDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "DownloadDialog"

    explicit DownloadDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DownloadDialog() override;

protected:
    // Every showing starts from an empty bar.
    void showEvent(QShowEvent* event) override;

private:
    void onProgressChanged(Vuz::MessagePtr message);

    std::unique_ptr<QMovie> _Animation;
};

} // namespace Dazorez
