#pragma once

#include "platform/SystemMessageBox.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace Dazorez::Testing {

// Stands in for the system boxes: remembers every box asked for and answers as the test says.
class MessageBoxRecorder : public SystemMessageBoxPresenter
{
public:
    bool present(const SystemMessageBoxContent& box) override;
    // Yes/No/Cancel questions take the next queued choice, else the Yes/No answers as present does.
    Answer answer(const SystemMessageBoxContent& box) override;
    void chooseNext(Answer choice);

    // Answers given to the next boxes, in order; once they run out, defaultAnswer is used.
    void answerNext(bool yes);
    void setDefaultAnswer(bool yes);

    std::vector<SystemMessageBoxContent> boxes() const;
    void clear();

private:
    mutable std::mutex _Mutex;
    std::vector<SystemMessageBoxContent> _Boxes;
    std::deque<bool> _Answers;
    std::deque<Answer> _Choices;
    bool _DefaultAnswer = false;
};

// Installs a recorder for its own lifetime and puts the previous presenter back afterwards.
class ScopedMessageBoxRecorder
{
public:
    ScopedMessageBoxRecorder();
    ~ScopedMessageBoxRecorder();
    ScopedMessageBoxRecorder(const ScopedMessageBoxRecorder&) = delete;
    ScopedMessageBoxRecorder& operator=(const ScopedMessageBoxRecorder&) = delete;

    MessageBoxRecorder& operator*() const { return *_Recorder; }
    MessageBoxRecorder* operator->() const { return _Recorder.get(); }

private:
    std::shared_ptr<MessageBoxRecorder> _Recorder;
    std::shared_ptr<SystemMessageBoxPresenter> _Previous;
};

} // namespace Dazorez::Testing
