#pragma once
// A tab hidden or closing is the game's background: it pauses, with its save, and the saved
// data goes to the browser's storage then, since a hidden tab runs no frames to do it later.

namespace farm {

class WindowFrameLoop;

/// Listens to the page's visibilitychange and pagehide for `loop`'s game (while it is the one
/// the page shares, ShareLoopWithScenarioHook).
void WatchPageLife(WindowFrameLoop* loop);

/// The start's log line about the saved data: read in (and how fast), or refused and why.
void LogSavedData(WindowFrameLoop& loop);

}  // namespace farm
