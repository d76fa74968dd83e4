#include "view/menutabs/NoteTab.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "view/MainWindow.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <QTextEdit>

namespace Dazorez {

namespace {

// The notes of the installation hang on the built-in user row, not on an account.
const char* const NotesUser = "#default";
const char* const NoteName = "general_notes";

} // namespace

NoteTab::NoteTab(QWidget* parent)
    : QWidget(parent)
{
}

NoteTab::~NoteTab() = default;

void NoteTab::initialize()
{
    initialize(MainWindow::instance()->noteTextEdit, QuotationDataServer::instance());
}

void NoteTab::initialize(QTextEdit* noteTextEdit, std::shared_ptr<QuotationDataServer> database)
{
    _Editor = noteTextEdit;
    _Database = std::move(database);
    connect(_Editor, &QTextEdit::textChanged, this, &NoteTab::textChanged);
    _SaveTimer.setSingleShot(true);
    // A named child of the page, so that the pause before the store can be found.
    _SaveTimer.setParent(this);
    _SaveTimer.setObjectName(QStringLiteral("noteSaveTimer"));
    connect(&_SaveTimer, &QTimer::timeout, this, &NoteTab::saveNote);
    setName("NoteTab");
    Vuz::Engine::instance()->registerReceiver(this);
    subscribe<EvtUserNoteChanged>(&NoteTab::onUserNoteChanged);
}

void NoteTab::textChanged()
{
    _SaveTimer.start(SaveDelayMs);
}

void NoteTab::saveNote()
{
    _Database->saveUserNote(NotesUser, NoteName, "", _Editor->toPlainText().toUtf8().toStdString());
}

void NoteTab::savePendingNote()
{
    if (!_SaveTimer.isActive())
        return;
    _SaveTimer.stop();
    saveNote();
}

void NoteTab::loadNote()
{
    _Editor->setPlainText(QString::fromStdString(_Database->getUserNote(NotesUser, NoteName, "")));
}

void NoteTab::onUserNoteChanged(Vuz::MessagePtr event)
{
    if (static_cast<const EvtUserNoteChanged&>(*event).getName() == NoteName)
        loadNote();
}

} // namespace Dazorez
