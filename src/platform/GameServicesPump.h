#pragma once
// Delivers the installed game-services client's callbacks on the frame loop: one per app, on an
// object of the engine's surviving layer, created by GameServicesClient::Install.

#include "platform/engine/Component.h"

#include <memory>

class GameServicesClient;

class GameServicesPump : public Component {
public:
    explicit GameServicesPump(std::shared_ptr<GameServicesClient> client) : client_(std::move(client)) {}

    void Update() override;
    bool NeedsNextFrame() const override;
    const std::shared_ptr<GameServicesClient>& Client() const { return client_; }

private:
    std::shared_ptr<GameServicesClient> client_;
};
