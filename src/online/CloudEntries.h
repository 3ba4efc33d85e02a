#pragma once
// The twelve records that travel to and from the player's cloud, each as one saved game of JSON
// (CloudPayload): the play settings, the totals and the ten ranking rows, in this order. Each
// entry says how it is written from memory and how it is read back. Reading only parses and
// checks: it hands back the step that puts the record in memory, so that a load can check
// every entry before it changes anything (CloudSync).

#include <array>
#include <functional>
#include <string>
#include <vector>

class GameState;

class CloudEntries {
public:
    struct Entry {
        std::string name;       // the saved game's name
        bool onlyWithLocalFile; // a save sends it only when the local file of that name exists
        std::function<std::string(const GameState&)> write; // the record in memory as JSON
        // Parses and checks `json` (throws when the game cannot use it); the step returned puts
        // the record into the game state and logs what was brought into bounds.
        std::function<std::function<void(GameState&)>(const std::string& json)> read;
    };

    // The saved games' names, made from the local files' names (SaveFiles): the settings file,
    // the totals file, then the ranking file with the row number 01 to 10 before its extension.
    static const std::array<std::string, 12>& Names();
    static const std::vector<Entry>& All();
    // The prefix of the lines about a payload read from the cloud.
    static constexpr const char* LoadPrefix = "CloudSave::OnSavedGameDataRead Error=";
};
