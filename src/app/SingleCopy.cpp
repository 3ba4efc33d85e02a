/*
 * Takes the data folder's lock at start-up and turns the result into a yes or no for the caller,
 * with a message on refusal.
 */
#include "app/SingleCopy.h"

#include "platform/sdl/SdlEnvironment.h"
#include "platform/sdl/SdlRuntime.h"

#include <iostream>
#include <string>
#include <system_error>

bool SingleCopy::Claim(const LaunchOptions& options, bool window, std::optional<FolderLock>& held) {
    const SdlEnvironment environment(options.dataDir, ZOODROP_VERSION);
    const std::string lockPath = environment.DataDirectory() + std::string(LockFileName);
    try {
        held = FolderLock::TryTake(lockPath);
        if (held) {
            return true;
        }
    } catch (const std::system_error& e) {
        // A std::system_error counts as leave to run, with one line as the trace; other exceptions
        // pass on to the caller.
        std::cerr << "zoodrop: " << e.what() << "; a second copy on this folder is not stopped" << std::endl;
        return true;
    }
    const std::string text(AlreadyOpenText);
    std::cerr << text << std::endl;
    if (window) {
        SdlRuntime::ShowMessage("ZooDrop", text);
    }
    return false;
}
