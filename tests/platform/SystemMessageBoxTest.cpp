#include "platform/SystemMessageBox.h"

#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Dazorez;
using Icon = SystemMessageBoxContent::Icon;
using Buttons = SystemMessageBoxContent::Buttons;

TEST(SystemMessageBox, QuestionsShowTheirTextsUnderTheUpdateTitleAndAnswerAsTheUser)
{
    Testing::ScopedMessageBoxRecorder recorder;
    recorder->answerNext(true);
    recorder->answerNext(false);
    recorder->answerNext(true);
    auto* boxes = SystemMessageBox::instance();
    EXPECT_TRUE(boxes->question(0));
    EXPECT_FALSE(boxes->question(1));
    EXPECT_TRUE(boxes->question(2));

    const char* texts[] = {
        "Dostępna jest aktualizacja programu Dazorez.\nCzy chcesz ja teraz pobrać?\n\n"
        "(Pobieranie aktualizacji nie przeszkodzi w dalszej pracy z programem.)",
        "Aktualizacja została pobrana.\nCzy chcesz zainstalować aktualizacje programu?\n\n"
        "(Instalacja aktualizacji spowoduje wyłączenie programu. Zostanie on uruchomiony automatycznie po "
        "zakończeniu instalacji.)",
        "Nie można nawiązać połaczenia z internetem.\nCzy chcesz aby program przeszedł w tryb offline?\n\n"
        "(Program nie będzie pobierał danych do czasu przełączenia go w tryb online Plik->Przełącz w tryb "
        "online.)",
    };
    const auto shown = recorder->boxes();
    ASSERT_EQ(3u, shown.size());
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ("Dazorez Update", shown[kind].title) << kind;
        EXPECT_EQ(texts[kind], shown[kind].text) << kind;
        EXPECT_EQ(Icon::Question, shown[kind].icon);
        EXPECT_EQ(Buttons::YesNo, shown[kind].buttons);
    }
}

TEST(SystemMessageBox, InformationShowsOnlyTheAlreadyRunningBox)
{
    Testing::ScopedMessageBoxRecorder recorder;
    for (int kind : {0, 1, 2, 4, -1})
        SystemMessageBox::instance()->information(kind);
    EXPECT_TRUE(recorder->boxes().empty());

    SystemMessageBox::instance()->information(3);
    const auto shown = recorder->boxes();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Dazorez", shown[0].title);
    EXPECT_EQ("Na tym komuterze jest już uruchomiony program Dazorez. Dazorez może być uruchomiony tylko raz.",
              shown[0].text);
    EXPECT_EQ(Icon::Question, shown[0].icon);
    EXPECT_EQ(Buttons::Ok, shown[0].buttons);
}

TEST(SystemMessageBox, CriticalShowsTheCallersTextAsItIs)
{
    Testing::ScopedMessageBoxRecorder recorder;
    SystemMessageBox::instance()->critical("!!!ERROR (step): first line\nsecond line");
    SystemMessageBox::instance()->critical("");
    const auto shown = recorder->boxes();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ("Dazorez krytyczny błąd programu", shown[0].title);
    EXPECT_EQ("!!!ERROR (step): first line\nsecond line", shown[0].text);
    EXPECT_EQ(Icon::Error, shown[0].icon);
    EXPECT_EQ(Buttons::Ok, shown[0].buttons);
    EXPECT_EQ("Dazorez krytyczny błąd programu", shown[1].title);
    EXPECT_EQ("", shown[1].text);
}

TEST(SystemMessageBox, QuestionOfAnUnknownKindAsksNothing)
{
    Testing::ScopedMessageBoxRecorder recorder;
    recorder->setDefaultAnswer(true);
    EXPECT_FALSE(SystemMessageBox::instance()->question(3));
    EXPECT_FALSE(SystemMessageBox::instance()->question(-1));
    EXPECT_TRUE(recorder->boxes().empty());
}

TEST(SystemMessageBox, WithoutAGuiPresenterBoxesGoToStandardErrorAndAnswerNo)
{
    ASSERT_TRUE(std::dynamic_pointer_cast<StandardErrorMessageBoxPresenter>(SystemMessageBox::presenter()));
    ::testing::internal::CaptureStderr();
    const bool answer = SystemMessageBox::instance()->question(2);
    SystemMessageBox::instance()->critical("zły plik");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer);
    EXPECT_NE(std::string::npos, err.find("Dazorez Update: Nie można nawiązać"));
    EXPECT_NE(std::string::npos, err.find("Dazorez krytyczny błąd programu: zły plik"));
}

TEST(SystemMessageBox, AnyThreadReachesTheSameObject)
{
    Testing::ScopedMessageBoxRecorder recorder;
    SystemMessageBox* fromThread = nullptr;
    std::thread t([&] {
        fromThread = SystemMessageBox::instance();
        fromThread->critical("from a worker");
    });
    t.join();
    EXPECT_EQ(SystemMessageBox::instance(), fromThread);
    ASSERT_EQ(1u, recorder->boxes().size());
}

TEST(SystemMessageBox, WindowBoxesBelongToTheProgramsWindowsAndBoxesAloneToNone)
{
    Testing::ScopedMessageBoxRecorder recorder;
    recorder->answerNext(true);
    recorder->answerNext(false);
    recorder->answerNext(false);
    EXPECT_TRUE(SystemMessageBox::showInWindow("Import", "Czy usunąć?", Icon::Question, Buttons::YesNo,
                                               SystemMessageBoxContent::DefaultButton::Yes));
    EXPECT_FALSE(SystemMessageBox::showInWindow("Błąd zapisy", "Nie można zapisać pliku.", Icon::Error));
    EXPECT_FALSE(SystemMessageBox::showAlone("Informacja", "Czy skopiować?", Icon::Question, Buttons::YesNo));

    const auto shown = recorder->boxes();
    ASSERT_EQ(3u, shown.size());
    struct Expected
    {
        const char* title;
        const char* text;
        Icon icon;
        Buttons buttons;
        SystemMessageBoxContent::DefaultButton defaultButton;
        bool ofProgramWindow;
    };
    const Expected expected[] = {
        {"Import", "Czy usunąć?", Icon::Question, Buttons::YesNo, SystemMessageBoxContent::DefaultButton::Yes, true},
        {"Błąd zapisy", "Nie można zapisać pliku.", Icon::Error, Buttons::Ok, SystemMessageBoxContent::DefaultButton::No,
         true},
        {"Informacja", "Czy skopiować?", Icon::Question, Buttons::YesNo, SystemMessageBoxContent::DefaultButton::No,
         false},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(expected[i].title, shown[i].title);
        EXPECT_EQ(expected[i].text, shown[i].text);
        EXPECT_EQ(expected[i].icon, shown[i].icon);
        EXPECT_EQ(expected[i].buttons, shown[i].buttons);
        EXPECT_EQ(expected[i].defaultButton, shown[i].defaultButton);
        EXPECT_EQ(expected[i].ofProgramWindow, shown[i].ofProgramWindow);
        EXPECT_TRUE(shown[i].actionButton.empty());
    }
}
