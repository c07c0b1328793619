#pragma once
// The page's data folder in the browser's storage (saved_data.js): read before the game starts,
// written back after the game's writes and when the tab goes away.
#include <string>

namespace farm {

enum class SavedData {
    Reading,  ///< the browser is still reading it in
    Kept,     ///< read in; write-backs keep it
    Refused,  ///< no storage (private mode, IndexedDB missing or failing): nothing is kept
};

/// Mounts `folder` and starts reading it in; a browser that has not answered within
/// `timeoutMs` counts as refusing (its late answer is ignored).
void OpenSavedData(const std::string& folder, int timeoutMs);
SavedData SavedDataState();
/// Why the storage was refused (the browser's words).
std::string SavedDataRefusal();
/// How long reading the folder in took, in ms.
double SavedDataReadMs();
/// Copies what changed in the folder to the browser's storage: one write-back in flight and one
/// queued behind it, so a burst of saves costs two. `urgent` (the tab going away) starts at once.
void WriteBackSavedData(bool urgent = false);

}  // namespace farm
