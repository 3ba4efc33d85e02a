#pragma once
// The browser's persistent storage under the game's data folder. The page mounts Emscripten's
// IndexedDB file system over SDL's per-user folder and loads it before the game starts
// (web/storage.js); files written there live in memory until they are written back. Persist()
// asks for that write-back: Files calls it after every atomic replacement, removal and log
// line, so a reload, a closed tab or a killed browser finds the last settled turn. Write-backs
// are asynchronous and coalesced: one runs at a time, and requests during it run one more.

class BrowserStorage {
public:
    static void Persist();
};
