/*
 * Each frame takes in the client's outside answers, then delivers due callbacks, and requests more
 * frames while either is outstanding.
 */
#include "platform/net/GameServicesPump.h"

#include "platform/engine/Engine.h"
#include "platform/net/GameServicesClient.h"

void GameServicesPump::Update() {
    if (client_) {
        client_->Poll();
        client_->DeliverDueCallbacks(GetEngine().FrameCount());
    }
}

bool GameServicesPump::NeedsNextFrame() const {
    return client_ && (client_->HasPendingCallbacks() || client_->IsWaitingForAnswers());
}
