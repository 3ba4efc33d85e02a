#pragma once
// The game state that the browser page's calls into the game act on (the import check, opening a
// replay, the services page). Those calls arrive as plain C functions with nothing of their own
// to reach the game by, so the game core connects its state here while it lives and disconnects
// it before it goes; a call that comes while none is connected does nothing (browser build only).

class GameState;

class PageCalls {
public:
    static void Connect(GameState* game) { game_ = game; }
    // The connected state, or nullptr.
    static GameState* Game() { return game_; }

private:
    static inline GameState* game_ = nullptr;
};
