#pragma once

#include <QApplication>

namespace Dazorez {

// The application object: owns the start-up routine and guards the event dispatch.
class DazorezApplication : public QApplication
{
    Q_OBJECT
public:
    DazorezApplication(int& argc, char** argv);
    ~DazorezApplication() override;

    int runApplication();
};

} // namespace Dazorez
