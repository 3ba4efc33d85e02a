#pragma once
// One copy of the game per data folder. A second copy started on the same folder (a double
// launch) would overwrite the first one's turns, totals and ranking with its own: it says, in
// both languages, that the game is already open and ends before it reads or writes anything.
// The lock is the file "ZooDrop.lock" in the data folder (FolderLock); the browser build holds
// the page's lock instead (web/).

#include "app/LaunchOptions.h"
#include "platform/io/FolderLock.h"

#include <optional>
#include <string_view>

class SingleCopy {
public:
    static constexpr std::string_view LockFileName = "/ZooDrop.lock";
    static constexpr std::string_view AlreadyOpenText = "ZooDrop이 이미 열려 있습니다. 열려 있는 창을 사용해 주세요.\n"
                                                        "ZooDrop is already open. Please use the window that is open.";

    // True when this copy may run; `held` then keeps the lock (it stays empty when the folder
    // cannot be locked at all, which is said in one line: the game runs as before). False when
    // another copy holds the folder: the text has been shown (on standard error, and in a
    // message box when `window` is true, which waits for the player).
    static bool Claim(const LaunchOptions& options, bool window, std::optional<FolderLock>& held);
};
