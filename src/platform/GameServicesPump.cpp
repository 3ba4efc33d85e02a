/*
 * Each update polls the client, then delivers its due callbacks; further frames are requested
 * while callbacks or answers are outstanding.
 */
#include "platform/GameServicesPump.h"

#include "platform/Engine.h"
#include "platform/GameServicesClient.h"

void GameServicesPump::Update() {
    if (client_) {
        client_->Poll();
        client_->DeliverDueCallbacks(GetEngine().FrameCount());
    }
}

bool GameServicesPump::NeedsNextFrame() const {
    return client_ && (client_->HasPendingCallbacks() || client_->IsWaitingForAnswers());
}
