#include "support/MessageBoxRecorder.h"

namespace Dazorez::Testing {

bool MessageBoxRecorder::present(const SystemMessageBoxContent& box)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Boxes.push_back(box);
    if (_Answers.empty())
        return _DefaultAnswer;
    const bool answer = _Answers.front();
    _Answers.pop_front();
    return answer;
}

SystemMessageBoxPresenter::Answer MessageBoxRecorder::answer(const SystemMessageBoxContent& box)
{
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        if (!_Choices.empty()) {
            _Boxes.push_back(box);
            const Answer choice = _Choices.front();
            _Choices.pop_front();
            return choice;
        }
    }
    return present(box) ? Answer::Yes : Answer::No;
}

void MessageBoxRecorder::chooseNext(Answer choice)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Choices.push_back(choice);
}

void MessageBoxRecorder::answerNext(bool yes)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Answers.push_back(yes);
}

void MessageBoxRecorder::setDefaultAnswer(bool yes)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _DefaultAnswer = yes;
}

std::vector<SystemMessageBoxContent> MessageBoxRecorder::boxes() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Boxes;
}

void MessageBoxRecorder::clear()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Boxes.clear();
    _Answers.clear();
    _Choices.clear();
}

ScopedMessageBoxRecorder::ScopedMessageBoxRecorder()
    : _Recorder(std::make_shared<MessageBoxRecorder>()), _Previous(SystemMessageBox::setPresenter(_Recorder))
{
}

ScopedMessageBoxRecorder::~ScopedMessageBoxRecorder()
{
    SystemMessageBox::setPresenter(_Previous);
}

} // namespace Dazorez::Testing
