#pragma once

class QFileDevice;

namespace Dazorez {

// The files the program writes of the user's data (exports, backups) hold their portfolios and
// notes: readable by their owner only, whatever the umask or the mode of a file replaced.
// Call on an open file (for a QSaveFile, before commit); false when the mode could not be set.
bool restrictToOwner(QFileDevice& file);

} // namespace Dazorez
