#include "platform/gui/AlertSound.h"

#include "utilities/LogManager.h"

#include <phonon/MediaObject>
#include <phonon/MediaSource>

#include <QObject>

#include <atomic>
#include <mutex>

namespace Dazorez {

namespace {

std::mutex factoryMutex;
AlertSoundPlayerFactory& installedFactory()
{
    static AlertSoundPlayerFactory factory;
    return factory;
}

// A machine without a sound device (or without the GStreamer back end) must not stop the
// alerts: the failure is logged once per run and every later sound is silent.
std::atomic<bool> failureLogged{false};

void logFailureOnce(const QString& reason)
{
    if (failureLogged.exchange(true))
        return;
    LogManager::instance()->log("Alert sound cannot be played: " + reason.toStdString());
}

class PhononAlertSoundPlayer : public AlertSoundPlayer
{
public:
    ~PhononAlertSoundPlayer() override { delete _Media; }

    void play() override
    {
        // Made on the first sound, so that a run whose alerts never sound opens no audio device.
        if (!_Media) {
            _Media = Phonon::createPlayer(Phonon::MusicCategory, Phonon::MediaSource(QStringLiteral("data/alert.mp3")));
            QObject::connect(_Media, &Phonon::MediaObject::stateChanged, [this](Phonon::State state, Phonon::State) {
                if (state == Phonon::ErrorState)
                    logFailureOnce(_Media->errorString());
            });
        }
        _Media->stop();
        _Media->play();
    }

private:
    Phonon::MediaObject* _Media = nullptr;
};

} // namespace

AlertSoundPlayer::~AlertSoundPlayer() = default;

std::unique_ptr<AlertSoundPlayer> createAlertSoundPlayer()
{
    {
        const std::lock_guard<std::mutex> lock(factoryMutex);
        if (installedFactory())
            return installedFactory()();
    }
    return std::make_unique<PhononAlertSoundPlayer>();
}

void setAlertSoundPlayerFactory(AlertSoundPlayerFactory factory)
{
    const std::lock_guard<std::mutex> lock(factoryMutex);
    installedFactory() = std::move(factory);
}

} // namespace Dazorez
