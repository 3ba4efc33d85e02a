// The determinism fixture (tests/rules/data/replays.txt) replayed by the browser build's rules:
// every line must be what the native builds give. Built by the browser build and run with node
// on the real file system (its CTest: ctest --test-dir build/wasm): web_replays_test FIXTURE.

#include "rules/ReplayOutcome.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: web_replays_test FIXTURE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    int games = 0;
    int failed = 0;
    for (std::string seedLine, moveLine, expected;
         std::getline(in, seedLine) && std::getline(in, moveLine) && std::getline(in, expected);) {
        const std::uint64_t seed = std::stoull(seedLine.substr(5));
        const GameLog log = GameLog::Decode("zoodrop-game 1\nseed 0\ndraws 0\nscore 0\n" + moveLine + "\n");
        const std::string actual = ReplayOutcome::Of(seed, log.moves);
        ++games;
        if (actual != expected) {
            ++failed;
            std::printf("%s: expected\n  %s\ngot\n  %s\n", seedLine.c_str(), expected.c_str(), actual.c_str());
        }
    }
    std::printf("%d replays, %d differ\n", games, failed);
    return games == 3 && failed == 0 ? 0 : 1;
}
