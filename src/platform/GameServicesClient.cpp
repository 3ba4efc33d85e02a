/*
 * Holds the one installed client of the process and ties it to the engine through a pump object on
 * the surviving layer. Callbacks posted here wait in the client's queue until DeliverDueCallbacks
 * is called with a frame that has reached their due frame.
 */
#include "platform/net/GameServicesClient.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/GameServicesPump.h"

#include <stdexcept>

namespace {
std::shared_ptr<GameServicesClient> g_installed;
constexpr const char* PumpObjectName = "GameServices";
} // namespace

void GameServicesClient::DeliverDueCallbacks(std::uint64_t frame) {
    callbacks_.DeliverDue(frame, [](const std::string& message) {
        if (Engine* engine = Engine::CurrentOrNull()) {
            engine->DebugOutput("GameServicesClient callback Error=" + message);
        }
    });
}

void GameServicesClient::Post(CallbackQueue::Callback callback, int delayFrames) {
    Engine* engine = Engine::CurrentOrNull();
    // Without an engine the posting frame counts as 0, so a callback with delay 1 is due from
    // frame 1 on.
    callbacks_.Post(std::move(callback), engine != nullptr ? engine->FrameCount() : 0, delayFrames);
}

void GameServicesClient::Install(Engine& engine, std::shared_ptr<GameServicesClient> client) {
    if (!client) {
        throw std::invalid_argument("GameServicesClient::Install needs a client");
    }
    // Earlier pumps go first, so that only the new client is pumped. A destroyed one may still be
    // listed, hence the IsAlive check.
    for (const auto& child : engine.SurvivorRoot().Children()) {
        if (child->Name() == PumpObjectName && child->IsAlive()) {
            child->Destroy();
        }
    }
    // Has to come before the move into the lambda below, which leaves `client` empty.
    g_installed = client;
    engine.Instantiate(
        [client = std::move(client)](SceneObject& object) { object.AddComponent<GameServicesPump>(client); },
        engine.SurvivorRoot(), PumpObjectName);
}

bool GameServicesClient::IsPumpedBy(Engine& engine) {
    for (const auto& child : engine.SurvivorRoot().Children()) {
        if (child->Name() == PumpObjectName && child->IsAlive()) {
            if (auto* pump = child->GetComponent<GameServicesPump>();
                pump != nullptr && pump->Client() == g_installed) {
                // Guards the case where both pointers are null and therefore compare equal.
                return g_installed != nullptr;
            }
        }
    }
    return false;
}

// Drops only this reference; a pump still holds its own.
void GameServicesClient::Uninstall() { g_installed.reset(); }

bool GameServicesClient::IsInstalled() { return g_installed != nullptr; }

GameServicesClient& GameServicesClient::Installed() {
    if (!g_installed) {
        throw std::logic_error("no game-services client is installed");
    }
    return *g_installed;
}

std::shared_ptr<GameServicesClient> GameServicesClient::InstalledShared() {
    Installed(); // throws when none
    return g_installed;
}
