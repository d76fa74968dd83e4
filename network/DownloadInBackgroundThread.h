#pragma once

#include "network/BackgroundDownloadThread.h"

#include <functional>
#include <string>

namespace Dazorez {

// One DataDownloader job on a thread of its own, known by its task name. The cancel flag is read
// and written only under DataDownloader's task-map lock.
class DownloadInBackgroundThread : public BackgroundDownloadThread
{
    Q_OBJECT

public:
    DownloadInBackgroundThread(std::function<void()> job, std::string name);

    std::string getName() const { return _Name; }

    bool cancelRequested = false;

protected:
    // Runs the job; an exception it raises is shown in a system box and logged, never let out.
    void run() override;

private:
    std::function<void()> _Job;
    const std::string _Name;
};

} // namespace Dazorez
