#include "platform/SystemMessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Dazorez {

namespace {

const char* const updateTitle = "Dazorez Update";
const char* const informationTitle = "Dazorez";
const char* const criticalTitle = "Dazorez krytyczny błąd programu";

const char* const questionTexts[] = {
    "Dostępna jest aktualizacja programu Dazorez.\nCzy chcesz ja teraz pobrać?\n\n"
    "(Pobieranie aktualizacji nie przeszkodzi w dalszej pracy z programem.)",
    "Aktualizacja została pobrana.\nCzy chcesz zainstalować aktualizacje programu?\n\n"
    "(Instalacja aktualizacji spowoduje wyłączenie programu. Zostanie on uruchomiony automatycznie po "
    "zakończeniu instalacji.)",
    "Nie można nawiązać połaczenia z internetem.\nCzy chcesz aby program przeszedł w tryb offline?\n\n"
    "(Program nie będzie pobierał danych do czasu przełączenia go w tryb online Plik->Przełącz w tryb online.)",
};

const char* const alreadyRunningText =
    "Na tym komuterze jest już uruchomiony program Dazorez. Dazorez może być uruchomiony tylko raz.";

std::mutex presenterMutex;

std::shared_ptr<SystemMessageBoxPresenter>& currentPresenter()
{
    static std::shared_ptr<SystemMessageBoxPresenter> presenter =
        std::make_shared<StandardErrorMessageBoxPresenter>();
    return presenter;
}

bool present(const SystemMessageBoxContent& box)
{
    // The box may stay open for minutes: hold our own reference, not the lock.
    const std::shared_ptr<SystemMessageBoxPresenter> presenter = SystemMessageBox::presenter();
    return presenter ? presenter->present(box) : false;
}

} // namespace

bool StandardErrorMessageBoxPresenter::present(const SystemMessageBoxContent& box)
{
    std::fprintf(stderr, "%s: %s\n", box.title.c_str(), box.text.c_str());
    std::fflush(stderr);
    return false;
}

SystemMessageBox* SystemMessageBox::instance()
{
    // Never destroyed: boxes may still be asked for while static objects are being released.
    static SystemMessageBox* const box = new SystemMessageBox();
    return box;
}

SystemMessageBoxContent SystemMessageBox::questionContent(int kind)
{
    SystemMessageBoxContent box;
    box.title = updateTitle;
    if (kind >= UpdateAvailable && kind <= NoInternetConnection)
        box.text = questionTexts[kind];
    box.icon = SystemMessageBoxContent::Icon::Question;
    box.buttons = SystemMessageBoxContent::Buttons::YesNo;
    return box;
}

SystemMessageBoxContent SystemMessageBox::informationContent()
{
    SystemMessageBoxContent box;
    box.title = informationTitle;
    box.text = alreadyRunningText;
    box.icon = SystemMessageBoxContent::Icon::Question;
    box.buttons = SystemMessageBoxContent::Buttons::Ok;
    return box;
}

SystemMessageBoxContent SystemMessageBox::criticalContent(std::string text)
{
    SystemMessageBoxContent box;
    box.title = criticalTitle;
    box.text = std::move(text);
    box.icon = SystemMessageBoxContent::Icon::Error;
    box.buttons = SystemMessageBoxContent::Buttons::Ok;
    return box;
}

bool SystemMessageBox::question(int kind)
{
    // Only the three update and connection questions exist; any other kind has no text to ask.
    if (kind < UpdateAvailable || kind > NoInternetConnection)
        return false;
    return present(questionContent(kind));
}

void SystemMessageBox::information(int kind)
{
    if (kind != AlreadyRunning)
        return;
    present(informationContent());
}

void SystemMessageBox::critical(std::string text)
{
    present(criticalContent(std::move(text)));
}

bool SystemMessageBox::show(const SystemMessageBoxContent& box)
{
    return present(box);
}

SystemMessageBoxContent SystemMessageBox::windowContent(const std::string& title, const std::string& text,
                                                        SystemMessageBoxContent::Icon icon,
                                                        SystemMessageBoxContent::Buttons buttons,
                                                        SystemMessageBoxContent::DefaultButton defaultButton)
{
    SystemMessageBoxContent box;
    box.title = title;
    box.text = text;
    box.icon = icon;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    box.ofProgramWindow = true;
    return box;
}

bool SystemMessageBox::showInWindow(const std::string& title, const std::string& text,
                                    SystemMessageBoxContent::Icon icon, SystemMessageBoxContent::Buttons buttons,
                                    SystemMessageBoxContent::DefaultButton defaultButton)
{
    return present(windowContent(title, text, icon, buttons, defaultButton));
}

bool SystemMessageBox::showAlone(const std::string& title, const std::string& text, SystemMessageBoxContent::Icon icon,
                                 SystemMessageBoxContent::Buttons buttons)
{
    SystemMessageBoxContent box = windowContent(title, text, icon, buttons);
    box.ofProgramWindow = false;
    return present(box);
}

SystemMessageBoxPresenter::Answer SystemMessageBox::ask(const SystemMessageBoxContent& box)
{
    const std::shared_ptr<SystemMessageBoxPresenter> presenter = SystemMessageBox::presenter();
    return presenter ? presenter->answer(box) : SystemMessageBoxPresenter::Answer::Cancel;
}

std::shared_ptr<SystemMessageBoxPresenter> SystemMessageBox::setPresenter(
    std::shared_ptr<SystemMessageBoxPresenter> presenter)
{
    std::lock_guard<std::mutex> lock(presenterMutex);
    std::swap(currentPresenter(), presenter);
    return presenter;
}

std::shared_ptr<SystemMessageBoxPresenter> SystemMessageBox::presenter()
{
    std::lock_guard<std::mutex> lock(presenterMutex);
    return currentPresenter();
}

std::string systemErrorText(const std::string& sentence, const std::string& systemText)
{
    if (systemText.empty())
        return sentence;
    return sentence + "\n\nOpis błędu: " + systemText;
}

} // namespace Dazorez
