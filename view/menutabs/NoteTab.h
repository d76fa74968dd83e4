#pragma once

#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QTextEdit;

namespace Dazorez {

class QuotationDataServer;

// The main window's page of free notes: its text is stored by itself 3000 ms after the last
// change and read again whenever the stored note changes (at start-up, after an import).
class NoteTab : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    static constexpr int SaveDelayMs = 3000;

    explicit NoteTab(QWidget* parent = nullptr);
    ~NoteTab() override;

    // Wires the main window's note editor to the program's database; once, after the main
    // window's form exists.
    void initialize();
    // The same with the editor and the database given.
    void initialize(QTextEdit* noteTextEdit, std::shared_ptr<QuotationDataServer> database);

    void loadNote();
    // A change still waiting for its store is stored at once: the window is closing and the
    // database with it, and the last seconds of typing must not be lost.
    void savePendingNote();

public slots:
    void textChanged();
    void saveNote();

private:
    void onUserNoteChanged(Vuz::MessagePtr event);

    QTextEdit* _Editor = nullptr;
    std::shared_ptr<QuotationDataServer> _Database;
    QTimer _SaveTimer;
};

} // namespace Dazorez
