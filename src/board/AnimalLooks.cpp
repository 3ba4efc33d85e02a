/*
 * Builds the list of animal looks on the first call to All and returns a reference to that same
 * list afterwards. Each look takes its picture name from PictureOf and its frames from MakeLook,
 * which picks one of four motions by kind and scales pace and reach with it. The looks are const
 * behind shared pointers, so several holders can use one look without copying it.
 */
#include "board/AnimalLooks.h"

#include <cstdio>

namespace {

enum class Motion { Bob, Squash, Wobble, Hop };

Look MakeLook(int kind) {
    Look look;
    look.name = AnimalLooks::PictureOf(kind);
    // Motions repeat every four kinds: kind 1 gives 0 (Bob), kind 4 gives 3 (Hop), kind 5 is Bob
    // again. The order of the enumerators is part of this mapping.
    const auto motion = static_cast<Motion>((kind - 1) % 4);
    // Small animals fidget, big ones move slowly and a little further.
    const float step = 0.11f + 0.012f * static_cast<float>(kind);
    // Kind 1 gets a step of 0.122 and a reach of 5.35; kind 23 gets 0.386 and 13.05.
    const float reach = 5.0f + 0.35f * static_cast<float>(kind);
    auto frame = [&look](Vec2 offset, float scale, float rotation, float duration) {
        look.frames.push_back({look.name, offset, scale, rotation, duration});
    };
    switch (motion) {
    case Motion::Bob:
        frame({0, 0}, 1, 0, step);
        frame({0, reach * 0.6f}, 1, 0, step);
        frame({0, reach}, 1, 0, step);
        frame({0, reach * 0.6f}, 1, 0, step);
        break;
    case Motion::Squash:
        frame({0, 0}, 1, 0, step * 1.5f);
        frame({0, -reach * 0.3f}, 0.95f, 0, step);
        frame({0, -reach * 0.5f}, 0.91f, 0, step);
        frame({0, -reach * 0.3f}, 0.95f, 0, step);
        break;
    case Motion::Wobble:
        frame({0, 0}, 1, 0, step);
        frame({0, 0}, 1, reach * 0.8f, step);
        frame({0, 0}, 1, 0, step);
        frame({0, 0}, 1, -reach * 0.8f, step);
        break;
    case Motion::Hop:
        frame({0, 0}, 1, 0, step * 3);
        frame({0, reach * 1.4f}, 1.02f, 0, step * 0.8f);
        frame({0, reach * 2.2f}, 1.03f, 0, step * 0.8f);
        frame({0, reach * 1.0f}, 1.0f, 0, step * 0.8f);
        frame({0, -reach * 0.2f}, 0.96f, 0, step);
        break;
    }
    return look;
}

} // namespace

const std::vector<std::shared_ptr<const Look>>& AnimalLooks::All() {
    static const std::vector<std::shared_ptr<const Look>> looks = [] {
        std::vector<std::shared_ptr<const Look>> out;
        for (int kind = 1; kind <= KindCount; ++kind) {
            out.push_back(std::make_shared<const Look>(MakeLook(kind)));
        }
        return out;
    }();
    return looks;
}

std::string AnimalLooks::PictureOf(int kind) {
    if (kind < 1 || kind > KindCount) {
        return {};
    }
    char name[16];
    std::snprintf(name, sizeof name, "animal%02d", kind);
    return name;
}
