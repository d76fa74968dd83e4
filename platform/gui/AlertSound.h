#pragma once

#include <functional>
#include <memory>

namespace Dazorez {

// Plays the alert sound, "data/alert.mp3" below the working directory. Each play starts the
// sound from its beginning, cutting short one that still plays.
class AlertSoundPlayer
{
public:
    virtual ~AlertSoundPlayer();
    virtual void play() = 0;
};

// The player the alerts page makes for itself: through Phonon, unless a test has installed a
// factory of its own (a recorder), which then serves every later call until it is reset with an
// empty one.
using AlertSoundPlayerFactory = std::function<std::unique_ptr<AlertSoundPlayer>()>;
std::unique_ptr<AlertSoundPlayer> createAlertSoundPlayer();
void setAlertSoundPlayerFactory(AlertSoundPlayerFactory factory);

} // namespace Dazorez
