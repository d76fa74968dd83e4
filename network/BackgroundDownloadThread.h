#pragma once

#include <QThread>

namespace Dazorez {

// The base of the program's download threads; they differ only in their run().
class BackgroundDownloadThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;
};

} // namespace Dazorez
