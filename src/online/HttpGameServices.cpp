/*
 * Carries out the GameServicesClient calls as HTTP requests to the game server and passes results
 * to callers through Post. Requests made for the player go through Send, which gets its token from
 * WithSession. Scores are first queued in outbox_ and saved, then sent one by one in a flush
 * round, and leave the queue once the server has taken or finally refused them. Loading scores and
 * showing the leaderboard wait for a running round. Saved games stay in openGames_ under a token
 * between open, read and commit. Poll() has to be called regularly, since it delivers finished
 * requests and starts due retries.
 */
#include "online/HttpGameServices.h"

#include "platform/engine/Engine.h"
#include "state/LogMgr.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace {

// The wait after failed rounds doubles from the first value up to the longest: 30, 60, 120, 240,
// then 300 seconds from there on. A score that is taken or finally refused sets it back to zero.
constexpr auto FirstRetry = std::chrono::seconds(30);
constexpr auto LongestRetry = std::chrono::seconds(300);
constexpr std::int64_t SessionMarginMs = 60'000; // a token this close to its end is renewed first
constexpr std::int64_t ShortestSessionMs = std::int64_t{5} * 60'000;
constexpr std::int64_t LongestSessionMs = std::int64_t{24} * 3600'000;
constexpr std::size_t MaxLeaderboardIdLength = 64;
constexpr std::size_t MaxSavedGameNameLength = 100;

// Wall-clock time, needed to compare with a session's expiresAt. The waits in this class run on
// steady_clock instead, which a change of the device's clock does not move.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const char* PeriodName(LeaderboardView::Period period) {
    switch (period) {
    case LeaderboardView::Period::Week:
        return "week";
    case LeaderboardView::Period::Day:
        return "day";
    case LeaderboardView::Period::AllTime:
        break;
    }
    return "all";
}

// Gives a failed sign-in the shape of a request that got no response, so callers of Send have one
// kind of failure to handle.
HttpClient::Response Unanswered(std::string error) {
    HttpClient::Response response;
    response.error = std::move(error);
    return response;
}

} // namespace

HttpGameServices::HttpGameServices(Settings settings)
    : settings_(std::move(settings)), server_(ServicesApi::BaseUrl(settings_.serverUrl)),
      store_(settings_.dataDirectory, server_, [this](const std::string& line) { Log(line); }), http_(settings_.http) {
    // An address that BaseUrl turns into an empty string is refused the same way as a missing one.
    if (server_.empty() || settings_.dataDirectory.empty()) {
        throw std::invalid_argument("HttpGameServices needs a server address and a data folder");
    }
    lastLeaderboardId_ = settings_.leaderboardId;
    // Scores left unsent by an earlier run come back here and go out after sign-in. Nothing is
    // requested from the server yet.
    account_ = store_.LoadAccount();
    outbox_ = store_.LoadOutbox();
}

void HttpGameServices::Configure(const Configuration& configuration) {
    savedGamesEnabled_ = configuration.savedGamesEnabled;
}

void HttpGameServices::Initialize(bool debugLog) {
    initialized_ = true;
    debugLog_ = debugLog;
}

void HttpGameServices::Activate() {
    // Makes a second call harmless: without it, each activePlayGame() would start another silent
    // sign-in.
    if (active_) {
        return;
    }
    active_ = true;
    if (account_) {
        // Silent sign-in: the device's account is the player, whether or not the server answers now.
        authenticated_ = true;
        // A failure leaves authenticated_ set, so the player remains signed in while offline. The
        // exception is a 401 for the session, where WithSession clears it together with the
        // account.
        WithSession([this](bool ok, const std::string& error) {
            Debug(ok ? "signed in silently" : "silent sign-in failed: " + error);
            if (ok) {
                AfterSignIn();
            }
        });
    }
}

GameServicesClient::LocalPlayer HttpGameServices::GetLocalPlayer() const {
    if (!authenticated_ || !account_) {
        return {};
    }
    return LocalPlayer{account_->displayName, account_->accountId, true};
}

void HttpGameServices::Log(const std::string& line) const {
    if (settings_.log) {
        settings_.log(line);
    } else {
        LogMgr::Write(line, true, 1);
    }
}

void HttpGameServices::Debug(const std::string& line) const {
    if (debugLog_) {
        if (Engine* engine = Engine::CurrentOrNull()) {
            engine->DebugOutput("HttpGameServices: " + line);
        }
    }
}

std::string HttpGameServices::DeviceName() const {
    if (!settings_.deviceName.empty()) {
        return settings_.deviceName;
    }
#ifdef __EMSCRIPTEN__
    return "Browser";
#else
    std::array<char, 256> buffer{};
    // One byte is held back because gethostname need not terminate a name it had to cut; the
    // zeroed buffer then still ends in a zero.
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0 || buffer[0] == '\0') {
        return "Desktop";
    }
    return std::string(buffer.data());
#endif
}

std::string HttpGameServices::Problem(const HttpClient::Response& response) {
    if (!response.Answered()) {
        return "the game server cannot be reached (" + response.error + ")";
    }
    const std::string code = ServicesApi::ErrorCode(response.body);
    return "the game server answered " + std::to_string(response.status) + (code.empty() ? "" : " " + code);
}

// Callers use this for responses other than a 200. Codes not named here, such as 429, 500 or an
// unexpected 204, become InternalError.
GameServicesClient::SavedGameStatus HttpGameServices::StatusOf(const HttpClient::Response& response) {
    if (!response.Answered()) {
        return SavedGameStatus::TimeoutError;
    }
    switch (response.status) {
    case 401:
    case 403:
        return SavedGameStatus::AuthenticationError;
    case 400:
    case 404:
    case 409:
    case 413:
        return SavedGameStatus::BadInputError;
    default:
        return SavedGameStatus::InternalError;
    }
}

// No answer, too many requests, or the server failing: the same request may succeed later.
bool HttpGameServices::IsRetryable(const HttpClient::Response& response) {
    // A 401 gets here after Send has already signed in again and retried. It concerns the session
    // and not the score, so the score stays queued.
    return !response.Answered() || response.status == 401 || response.status == 429 || response.status >= 500;
}

// ---- requests and the session ----

void HttpGameServices::Send(Call call, Answer answer, bool retried) {
    HttpClient::Request request;
    request.method = call.method;
    request.url = server_ + call.path;
    request.body = call.body;
    // Calls not marked signedIn go out without a token, so the top of a board can be read by a
    // device that has no account.
    if (!call.signedIn) {
        http_.Send(std::move(request), std::move(answer));
        return;
    }
    // The closure keeps call beside the request built from it, because the request is moved into
    // http_ and a retry has to build a new one.
    WithSession([this, call = std::move(call), request = std::move(request), answer = std::move(answer),
                 retried](bool ok, const std::string& error) mutable {
        if (!ok) {
            answer(Unanswered(error));
            return;
        }
        request.headers.emplace_back("Authorization", "Bearer " + session_->token);
        http_.Send(std::move(request), [this, call = std::move(call), answer = std::move(answer),
                                        retried](const HttpClient::Response& response) mutable {
            // Dropping the session is what makes the retry useful: WithSession would otherwise
            // hand out the same token until its renewal time. The retried flag ends this after one
            // repeat, and a second 401 goes to the caller as the answer.
            if (response.status == 401 && !retried) {
                // The token ended (expired, or the server forgot it): sign in again, once.
                session_.reset();
                Send(std::move(call), std::move(answer), true);
                return;
            }
            answer(response);
        });
    });
}

// Calls then once a usable token is in session_, or with an error. It runs at once when there is
// no account or the session is still fresh, and otherwise when the sign-in request is answered, so
// callers must cope with both.
void HttpGameServices::WithSession(std::function<void(bool ok, const std::string& error)> then) {
    if (!account_) {
        then(false, "this device has no account");
        return;
    }
    if (session_ && std::chrono::steady_clock::now() < sessionRenewal_) {
        then(true, {});
        return;
    }
    // Callers that arrive during a sign-in join its queue and send no request of their own. The
    // three signed-in requests of LoadLeaderboardView, made without a session, therefore cause a
    // single POST to /v1/sessions.
    sessionWaiters_.push_back(std::move(then));
    if (signingIn_) {
        return;
    }
    signingIn_ = true;
    HttpClient::Request request;
    request.method = "POST";
    request.url = server_ + "/v1/sessions";
    request.body = ServicesApi::SessionBody(*account_);
    http_.Send(std::move(request), [this](const HttpClient::Response& response) {
        if (response.Answered() && response.status == 200) {
            try {
                session_ = ServicesApi::ReadSession(response.body);
                // expiresAt is server time and the device's clock may be wrong, so the lifetime is
                // held between 5 minutes and 24 hours. An expiry that seems to be past already
                // still gives 5 minutes less the margin of 1, a renewal after 4 minutes.
                const std::int64_t lifetime =
                    std::clamp(session_->expiresAt - NowMs(), ShortestSessionMs, LongestSessionMs);
                sessionRenewal_ =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetime - SessionMarginMs);
                // The server's name replaces the one in memory, so that ApplyDisplayName compares
                // the configured name with what the server has now.
                if (account_ && !session_->displayName.empty()) {
                    account_->displayName = session_->displayName;
                }
                FinishSignIn(true, {});
            } catch (const std::exception& e) {
                Log(std::string("HttpGameServices::SignIn Error=") + e.what());
                FinishSignIn(false, "the game server's answer is not usable");
            }
            return;
        }
        // Other failures keep the account, so a server that is down does not cost the player
        // theirs. After this branch the next SignInOrCreate makes a new account.
        if (response.Answered() && response.status == 401) {
            // The device was revoked or its account deleted: it has no account any more.
            Log("HttpGameServices::SignIn Error=the server no longer knows this device; its account is forgotten");
            store_.ForgetAccount();
            account_.reset();
            authenticated_ = false;
        }
        FinishSignIn(false, Problem(response));
    });
}

void HttpGameServices::FinishSignIn(bool ok, const std::string& error) {
    // Both the flag and the list are reset before a waiter runs, because a waiter may call
    // WithSession again. With the flag still set, the newcomer would queue without a request being
    // sent; without the swap, the list would change during the loop.
    signingIn_ = false;
    std::vector<std::function<void(bool, const std::string&)>> waiters;
    waiters.swap(sessionWaiters_);
    for (auto& waiter : waiters) {
        waiter(ok, error);
    }
}

void HttpGameServices::SignInOrCreate(std::function<void(bool ok, const std::string& error)> then) {
    if (account_) {
        // account_ is looked at after the attempt. An unreachable server leaves it in place, so
        // then gets true together with an error text; a 401 has removed it, so then gets false.
        WithSession([this, then = std::move(then)](bool ok, const std::string& error) {
            // Offline, the device's account still is the player.
            then(ok || account_.has_value(), error);
        });
        return;
    }
    HttpClient::Request request;
    request.method = "POST";
    request.url = server_ + "/v1/accounts";
    request.body = ServicesApi::NewAccountBody(settings_.displayName, DeviceName());
    http_.Send(std::move(request), [this, then = std::move(then)](const HttpClient::Response& response) {
        if (!response.Answered() || response.status != 201) {
            then(false, Problem(response));
            return;
        }
        try {
            ServicesApi::Account account = ServicesApi::ReadAccount(response.body);
            store_.SaveAccount(account); // an account the device cannot keep is not used
            account_ = std::move(account);
        } catch (const std::exception& e) {
            Log(std::string("HttpGameServices::CreateAccount Error=") + e.what());
            then(false, "the new account could not be kept on this device");
            return;
        }
        Debug("created an account");
        // Stricter than the branch for a known account: the first session has to succeed. If the
        // server cannot be reached the account is kept all the same, and the next attempt goes
        // through the branch above.
        WithSession([then](bool ok, const std::string& error) { then(ok, error); });
    });
}

void HttpGameServices::AfterSignIn() {
    ApplyDisplayName();
    // A default time point lies in the past, so the next Poll() sends waiting scores without
    // sitting out the rest of a backoff.
    nextFlush_ = {};
}

void HttpGameServices::ApplyDisplayName() {
    // An empty configured name means the account keeps its own. The comparison stops a request at
    // each sign-in, and it settles because SetDisplayName stores the name the server returned in
    // both places.
    if (settings_.displayName.empty() || !account_ || account_->displayName == settings_.displayName) {
        return;
    }
    SetDisplayName(settings_.displayName, {});
}

void HttpGameServices::AccountAnswer(const AccountCallback& callback, bool success, const std::string& text) {
    if (callback) {
        Post([callback, success, text] { callback(success, text); });
    }
}

// ---- sign-in ----

void HttpGameServices::Authenticate(AuthenticateCallback callback) {
    SignInOrCreate([this, callback = std::move(callback)](bool ok, const std::string& error) {
        // Follows the latest attempt, so a failed sign-in also ends an earlier signed-in state.
        authenticated_ = ok;
        Debug(ok ? "signed in" : "sign-in failed: " + error);
        if (ok) {
            AfterSignIn();
        }
        // ok can be true while error holds text, when the known account was accepted offline. The
        // caller then gets an empty string, so that text does not look like a failure.
        Post([callback, ok, error] {
            if (callback) {
                callback(ok, ok ? std::string() : error);
            }
        });
    });
}

void HttpGameServices::AuthenticateSimple(SimpleAuthenticateCallback callback) {
    Authenticate([callback = std::move(callback)](bool success, const std::string&) {
        if (callback) {
            callback(success);
        }
    });
}

// The account and the outbox stay. A later Authenticate finds the same player, and scores still
// queued wait, because FlushOutbox sends nothing while authenticated_ is false.
void HttpGameServices::SignOut() {
    authenticated_ = false;
    session_.reset();
}

// ---- account extras ----

void HttpGameServices::SetDisplayName(const std::string& name, AccountCallback callback) {
    // Stored before the server has agreed: an account created by the next call is made with this
    // name, and if the request fails, ApplyDisplayName tries again after a later sign-in.
    settings_.displayName = name;
    SignInOrCreate([this, name, callback = std::move(callback)](bool ok, const std::string& error) {
        if (!ok) {
            AccountAnswer(callback, false, error);
            return;
        }
        // SignInOrCreate leaves this flag to its callers. Changing the name therefore signs the
        // player in as well, and so does asking for a transfer code.
        authenticated_ = true;
        Send(Call{"PATCH", "/v1/me", ServicesApi::DisplayNameBody(name), true},
             [this, callback](const HttpClient::Response& response) {
                 if (!response.Answered() || response.status != 200) {
                     Log("HttpGameServices::SetDisplayName Error=" + Problem(response));
                     AccountAnswer(callback, false,
                                   response.status == 400 ? "that name cannot be used" : Problem(response));
                     return;
                 }
                 try {
                     account_->displayName = ServicesApi::ReadDisplayName(response.body);
                     settings_.displayName = account_->displayName;
                     store_.SaveAccount(*account_);
                 } catch (const std::exception& e) {
                     Log(std::string("HttpGameServices::SetDisplayName Error=") + e.what());
                 }
                 // The server has taken the name at this point, so an unreadable answer or a
                 // failed save is logged and the caller still hears success.
                 AccountAnswer(callback, true, account_ ? account_->displayName : std::string());
             });
    });
}

void HttpGameServices::MakeTransferCode(AccountCallback callback) {
    SignInOrCreate([this, callback = std::move(callback)](bool ok, const std::string& error) {
        if (!ok) {
            AccountAnswer(callback, false, error);
            return;
        }
        authenticated_ = true;
        Send(Call{"POST", "/v1/transfer-codes", {}, true}, [this, callback](const HttpClient::Response& response) {
            if (!response.Answered() || response.status != 201) {
                AccountAnswer(callback, false, Problem(response));
                return;
            }
            try {
                AccountAnswer(callback, true, ServicesApi::ReadTransferCode(response.body).code);
            } catch (const std::exception& e) {
                Log(std::string("HttpGameServices::MakeTransferCode Error=") + e.what());
                AccountAnswer(callback, false, "the game server's answer is not usable");
            }
        });
    });
}

void HttpGameServices::RedeemTransferCode(const std::string& code, AccountCallback callback) {
    // Goes straight to http_ because the code itself identifies the account: the device may have
    // no account yet, and a session of its old one would be of no use.
    HttpClient::Request request;
    request.method = "POST";
    request.url = server_ + "/v1/transfer-codes/redeem";
    request.body = ServicesApi::RedeemBody(code, DeviceName());
    http_.Send(std::move(request), [this, callback = std::move(callback)](const HttpClient::Response& response) {
        if (!response.Answered() || response.status != 201) {
            const std::string why = response.status == 404   ? "there is no such code"
                                    : response.status == 410 ? "the code has expired or was used"
                                    : response.status == 400 ? "that is not a code"
                                                             : Problem(response);
            AccountAnswer(callback, false, why);
            return;
        }
        try {
            ServicesApi::Account account = ServicesApi::ReadAccount(response.body);
            // Saved before account_ changes. If saving throws, the player keeps the former account
            // and its session in memory.
            store_.SaveAccount(account);
            account_ = std::move(account);
        } catch (const std::exception& e) {
            Log(std::string("HttpGameServices::RedeemTransferCode Error=") + e.what());
            AccountAnswer(callback, false, "the linked account could not be kept on this device");
            return;
        }
        // The token and the open games belong to the former account. A commit or read that still
        // holds one of the old game tokens now gets BadInputError.
        session_.reset();
        openGames_.clear();
        authenticated_ = true;
        settings_.displayName.clear(); // the linked account keeps its own name
        Debug("linked to another account");
        // Fetches a session ahead of the next call. Its result can be ignored, because a signed-in
        // call asks WithSession again.
        WithSession([](bool, const std::string&) {});
        AccountAnswer(callback, true, account_->displayName);
    });
}

// ---- leaderboards ----

void HttpGameServices::QueueScore(const std::string& leaderboardId, std::int64_t score) {
    // Each board has at most one entry. With 500 waiting, a report of 700 raises it to 700, and a
    // report of 300 leaves it at 500.
    auto same = std::find_if(outbox_.begin(), outbox_.end(),
                             [&](const ServicesStore::PendingScore& p) { return p.leaderboardId == leaderboardId; });
    if (same != outbox_.end()) {
        // A board keeps the best: a lower score waiting beside a higher one adds nothing.
        same->score = std::max(same->score, score);
    } else if (outbox_.size() < ServicesStore::MaxPendingScores) {
        outbox_.push_back({leaderboardId, score});
    } else {
        // This limit concerns boards without an entry; those already queued can still raise their
        // score when the outbox is full.
        Log("HttpGameServices::ReportScore Error=too many scores wait to be sent; " + leaderboardId + " is dropped");
        return;
    }
    SaveOutbox();
}

void HttpGameServices::SaveOutbox() {
    try {
        store_.SaveOutbox(outbox_);
    } catch (const std::exception& e) {
        // Still sent in this run; only a restart before that loses it.
        Log(std::string("HttpGameServices::SaveOutbox Error=") + e.what());
    }
}

void HttpGameServices::FlushOutbox() {
    if (flushing_ || outbox_.empty() || !authenticated_ || !account_) {
        return;
    }
    flushing_ = true;
    // The round works on a copy, because reports made while requests are under way add to outbox_
    // or raise its entries.
    SendNextPending(outbox_);
}

// Sends the first score of the round and calls itself with the rest from the answer, so there is
// one score request at a time. A retryable failure ends the whole round, and the scores after it
// stay in outbox_ unsent.
void HttpGameServices::SendNextPending(std::vector<ServicesStore::PendingScore> round) {
    if (round.empty()) {
        FinishFlush();
        return;
    }
    const ServicesStore::PendingScore pending = round.front();
    round.erase(round.begin());
    // Looked up at sending time for the score of this entry; without a replayFor function the
    // score goes out without a replay.
    const std::optional<std::string> replay =
        settings_.replayFor ? settings_.replayFor(pending.score) : std::optional<std::string>();
    Send(Call{"POST", "/v1/leaderboards/" + pending.leaderboardId + "/scores",
              ServicesApi::ScoreBody(pending.score, replay), true},
         [this, pending, round = std::move(round)](const HttpClient::Response& response) mutable {
             const bool taken = response.Answered() && response.status == 200;
             if (!taken && IsRetryable(response)) {
                 // Offline or refused for now: everything waits for the next try.
                 backoff_ = backoff_.count() == 0 ? FirstRetry : std::min(backoff_ * 2, LongestRetry);
                 nextFlush_ = std::chrono::steady_clock::now() + backoff_;
                 Debug("scores wait: " + Problem(response));
                 FinishFlush();
                 return;
             }
             if (!taken) {
                 Log("HttpGameServices::ReportScore Error=" + Problem(response) + "; the score " +
                     std::to_string(pending.score) + " is dropped");
             }
             // Sent (or refused for good): out of the outbox, unless a better one came meanwhile.
             std::erase_if(outbox_, [&](const ServicesStore::PendingScore& p) {
                 return p.leaderboardId == pending.leaderboardId && p.score <= pending.score;
             });
             SaveOutbox();
             backoff_ = std::chrono::seconds(0);
             // Answers the reports this result settles. If 700 is reported while 500 is being
             // sent, the outbox entry already reads 700 and stays, the waiter of 500 is answered
             // now, and that of 700 waits for another round.
             for (auto it = reportWaiters_.begin(); it != reportWaiters_.end();) {
                 if (it->leaderboardId == pending.leaderboardId && it->score <= pending.score) {
                     const ReportCallback callback = std::move(it->callback);
                     Post([callback, taken] {
                         if (callback) {
                             callback(taken);
                         }
                     });
                     it = reportWaiters_.erase(it);
                 } else {
                     ++it;
                 }
             }
             SendNextPending(std::move(round));
         });
}

void HttpGameServices::FinishFlush() {
    // Has to come first, since FlushOutbox returns at once while the flag is set and the follow-up
    // round below would not start.
    flushing_ = false;
    // After a retryable failure nextFlush_ lies ahead, so this is false and the reports are
    // answered instead of retried in a tight loop.
    const bool more = !outbox_.empty() && std::chrono::steady_clock::now() >= nextFlush_;
    const bool waitingReports =
        std::any_of(reportWaiters_.begin(), reportWaiters_.end(), [this](const ReportWaiter& waiter) {
            return std::any_of(outbox_.begin(), outbox_.end(), [&](const ServicesStore::PendingScore& p) {
                return p.leaderboardId == waiter.leaderboardId;
            });
        });
    if (more && waitingReports) {
        FlushOutbox(); // reported while the last round ran
        return;
    }
    // What is still waiting is kept for later; its reports are answered now.
    std::vector<ReportWaiter> waiters;
    waiters.swap(reportWaiters_);
    for (ReportWaiter& waiter : waiters) {
        Post([callback = std::move(waiter.callback)] {
            if (callback) {
                callback(false);
            }
        });
    }
    // Taken out of the member first, so that a waiter which starts a round and queues something
    // new does not change the list being walked. Waiters also sit through a follow-up round,
    // because that path returns before this point.
    std::vector<std::function<void()>> after;
    after.swap(flushWaiters_);
    for (auto& then : after) {
        then();
    }
}

// Runs then immediately when no round is under way. Callers that want fresh scores therefore call
// FlushOutbox just before this, which sets flushing_ if there is anything to send.
void HttpGameServices::AfterFlush(std::function<void()> then) {
    if (flushing_) {
        flushWaiters_.push_back(std::move(then));
    } else {
        then();
    }
}

void HttpGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) {
    // The board's identifier becomes part of the request path, so names IsPlainName does not
    // accept are refused here. A report made while signed out gets false without a log line.
    if (!authenticated_ || !ServicesApi::IsPlainName(leaderboardId, MaxLeaderboardIdLength) || score < 0) {
        if (authenticated_) {
            Log("HttpGameServices::ReportScore Error=refused score " + std::to_string(score) + " for a bad board");
        }
        Post([callback = std::move(callback)] {
            if (callback) {
                callback(false);
            }
        });
        return;
    }
    lastLeaderboardId_ = leaderboardId;
    QueueScore(leaderboardId, score);
    // The score and its waiter are both in place before the flush, which copies the outbox as it
    // starts. If a round is already running, FlushOutbox does nothing and FinishFlush starts the
    // follow-up for this report.
    reportWaiters_.push_back({leaderboardId, score, std::move(callback)});
    nextFlush_ = {}; // a report tries at once, even while offline
    FlushOutbox();
}

void HttpGameServices::LoadScores(const std::string& leaderboardId, ScoresCallback callback) {
    if (!authenticated_ || !ServicesApi::IsPlainName(leaderboardId, MaxLeaderboardIdLength)) {
        Post([callback = std::move(callback)] {
            if (callback) {
                callback({});
            }
        });
        return;
    }
    lastLeaderboardId_ = leaderboardId;
    // Sent before the page is asked for, so that a score reported a moment ago is counted in the
    // list.
    FlushOutbox();
    AfterFlush([this, leaderboardId, callback = std::move(callback)] {
        const std::string board = "/v1/leaderboards/" + leaderboardId;
        Send(Call{"GET", board + "?period=all&offset=0&limit=" + std::to_string(LoadedRows), {}, false},
             [this, board, callback](const HttpClient::Response& top) {
                 // Shared by the two requests that follow each other. If the first fails the list
                 // stays empty, and the player's own entry is still asked for and may be the sole
                 // one returned.
                 auto entries = std::make_shared<std::vector<ScoreEntry>>();
                 if (top.Answered() && top.status == 200) {
                     try {
                         *entries = ServicesApi::ReadPage(top.body).entries;
                     } catch (const std::exception& e) {
                         Log(std::string("HttpGameServices::LoadScores Error=") + e.what());
                     }
                 } else {
                     Log("HttpGameServices::LoadScores Error=" + Problem(top));
                 }
                 // The player's own entry, when it is not on the first page.
                 Send(Call{"GET", board + "/me?period=all", {}, true},
                      [this, entries, callback](const HttpClient::Response& me) {
                          if (me.Answered() && me.status == 200) {
                              try {
                                  const auto mine = ServicesApi::ReadPage(me.body).me;
                                  // Compares user IDs to avoid listing the player twice. Someone
                                  // ranked below the LoadedRows rows asked for is appended at the
                                  // end, where LoadLeaderBoardScore can find them.
                                  const bool listed =
                                      mine && std::any_of(entries->begin(), entries->end(), [&](const ScoreEntry& e) {
                                          return e.userId == mine->userId;
                                      });
                                  if (mine && !listed) {
                                      entries->push_back(*mine);
                                  }
                              } catch (const std::exception& e) {
                                  Log(std::string("HttpGameServices::LoadScores Error=") + e.what());
                              }
                          }
                          Post([callback, entries] {
                              if (callback) {
                                  callback(*entries);
                              }
                          });
                      });
             });
    });
}

void HttpGameServices::LoadLeaderboardView(const std::string& leaderboardId,
                                           const std::function<void(const LeaderboardView&)>& done) {
    auto view = std::make_shared<LeaderboardView>();
    view->playerId = account_ ? account_->accountId : std::string();
    for (const auto period :
         {LeaderboardView::Period::AllTime, LeaderboardView::Period::Week, LeaderboardView::Period::Day}) {
        LeaderboardView::Board board;
        board.period = period;
        view->boards.push_back(board);
    }
    // Three boards with two requests each make 6. The count is complete before the first Send
    // because an answer can come at once, as for the player's own entry without an account. Each
    // answer must reach finishOne exactly once, failed or not, or done would not run.
    auto remaining = std::make_shared<int>(static_cast<int>(view->boards.size()) * 2);
    auto finishOne = [view, remaining, done] {
        if (--*remaining == 0 && done) {
            done(*view);
        }
    };
    const std::string base = "/v1/leaderboards/" + leaderboardId;
    for (std::size_t i = 0; i < view->boards.size(); ++i) {
        const std::string period = PeriodName(view->boards[i].period);
        std::string top = base;
        top.append("?period=").append(period).append("&offset=0&limit=").append(std::to_string(ShownRows));
        std::string mine = base;
        mine.append("/me?period=").append(period);
        Send(Call{"GET", top, {}, false}, [this, view, i, finishOne](const HttpClient::Response& response) {
            LeaderboardView::Board& board = view->boards[i];
            // Throwing for a bad status brings missing, refused and unreadable answers to the same
            // place, which marks this board as failed. The other boards are not affected.
            try {
                if (!response.Answered() || response.status != 200) {
                    throw std::runtime_error(Problem(response));
                }
                board.top = ServicesApi::ReadPage(response.body).entries;
            } catch (const std::exception& e) {
                Log(std::string("HttpGameServices::ShowLeaderboardUI Error=") + e.what());
                board.failed = true;
            }
            finishOne();
        });
        Send(Call{"GET", mine, {}, true}, [view, i, finishOne](const HttpClient::Response& response) {
            if (response.Answered() && response.status == 200) {
                try {
                    view->boards[i].mine = ServicesApi::ReadPage(response.body).me;
                } catch (const std::exception&) {
                    // the top is still shown
                }
            }
            finishOne();
        });
    }
}

void HttpGameServices::ShowLeaderboardUI() {
    // Returns without an answer or a log line, as the call has no callback. lastLeaderboardId_
    // starts from the settings, so the screen can open before any score was reported.
    if (!active_ || !authenticated_ || Engine::CurrentOrNull() == nullptr || lastLeaderboardId_.empty()) {
        return;
    }
    FlushOutbox();
    // Copied because a report or load made during the wait can change the member.
    const std::string leaderboardId = lastLeaderboardId_;
    AfterFlush([this, leaderboardId] {
        LoadLeaderboardView(leaderboardId, [this](const LeaderboardView& loaded) {
            Engine* engine = Engine::CurrentOrNull();
            if (engine == nullptr || !settings_.showLeaderboard) {
                return;
            }
            LeaderboardView view = loaded;
            // The language set by the game comes first, then the one the device prefers; anything
            // but "ko" gives the non-Korean screen.
            const std::string& language =
                DisplayLanguage().empty() ? engine->Environment().PreferredLanguage() : DisplayLanguage();
            view.korean = language == "ko";
            Post([this, view] {
                // The engine is looked up again because this runs later than the check above, and
                // it may have ended in between.
                if (Engine* current = Engine::CurrentOrNull(); current != nullptr && settings_.showLeaderboard) {
                    settings_.showLeaderboard(*current, view);
                }
            });
        });
    });
}

// ---- saved games ----

void HttpGameServices::OpenWithAutomaticConflictResolution(const std::string& name, DataSource,
                                                           ConflictResolution resolution, OpenCallback callback) {
    // A wrong order of calls throws, unlike the failures below, which reach the callback as a
    // status. activePlayGame() meets both conditions.
    if (!initialized_ || !savedGamesEnabled_) {
        throw std::logic_error("saved games are not enabled in the client's configuration");
    }
    auto answer = [this](OpenCallback done, SavedGameStatus status, SavedGame game) {
        Post([done = std::move(done), status, game = std::move(game)] {
            if (done) {
                done(status, game);
            }
        });
    };
    if (!authenticated_) {
        answer(std::move(callback), SavedGameStatus::AuthenticationError, SavedGame{name, {}, {}, 0});
        return;
    }
    if (!ServicesApi::IsPlainName(name, MaxSavedGameNameLength)) {
        answer(std::move(callback), SavedGameStatus::BadInputError, SavedGame{});
        return;
    }
    Send(Call{"POST", "/v1/saves/" + name + "/open", ServicesApi::OpenBody(resolution), true},
         [this, name, answer, callback = std::move(callback)](const HttpClient::Response& response) mutable {
             if (!response.Answered() || response.status != 200) {
                 Log("HttpGameServices::OpenWithAutomaticConflictResolution Error=" + Problem(response));
                 answer(std::move(callback), StatusOf(response), SavedGame{name, {}, {}, 0});
                 return;
             }
             OpenGame open;
             open.name = name;
             try {
                 // A saved game nobody has written yet has no version. Opening it still succeeds,
                 // with an empty description and a played time of 0.
                 ServicesApi::Opened opened = ServicesApi::ReadOpened(response.body);
                 open.chosen = std::move(opened.version);
                 open.resolved = std::move(opened.resolved);
             } catch (const std::exception& e) {
                 Log(std::string("HttpGameServices::OpenWithAutomaticConflictResolution Error=") + e.what());
                 answer(std::move(callback), SavedGameStatus::InternalError, SavedGame{name, {}, {}, 0});
                 return;
             }
             // A commit leaves its game open, so the table is bounded: at 256 entries one is
             // dropped to make room. The holder of a dropped token gets BadInputError from the
             // next read or commit.
             if (openGames_.size() >= 256) {
                 openGames_.erase(openGames_.begin());
             }
             const std::int64_t token = nextToken_++;
             // Built before open is moved into the table, because it reads the description and the
             // played time from it.
             SavedGame game{name, open.chosen ? open.chosen->description : std::string(),
                            std::chrono::milliseconds(open.chosen ? open.chosen->playedTimeMs : 0), token};
             openGames_.emplace(token, std::move(open));
             answer(std::move(callback), SavedGameStatus::Success, std::move(game));
         });
}

void HttpGameServices::CommitUpdate(const SavedGame& game, const MetadataUpdate& update, std::vector<std::uint8_t> data,
                                    CommitCallback callback) {
    auto answer = [this](CommitCallback done, SavedGameStatus status, SavedGame result) {
        Post([done = std::move(done), status, result = std::move(result)] {
            if (done) {
                done(status, result);
            }
        });
    };
    const auto found = openGames_.find(game.token);
    // The token alone is not enough: the name has to be the one it was opened under, and the data
    // must not exceed MaxSavedGameBytes. These checks come before the sign-in check, so a bad
    // token is BadInputError even when signed out.
    if (found == openGames_.end() || found->second.name != game.name || data.size() > ServicesApi::MaxSavedGameBytes) {
        answer(std::move(callback), SavedGameStatus::BadInputError, game);
        return;
    }
    if (!authenticated_) {
        answer(std::move(callback), SavedGameStatus::AuthenticationError, game);
        return;
    }
    // A reference into openGames_, used until the body is built and not captured by the callback,
    // since the entry may be gone by the time the answer comes. Fields the update leaves out keep
    // the values of the opened version.
    const OpenGame& open = found->second;
    const std::string description = update.description.value_or(open.chosen ? open.chosen->description : std::string());
    const std::int64_t playedMs =
        update.playedTime ? update.playedTime->count() : (open.chosen ? open.chosen->playedTimeMs : 0);
    const std::string body = ServicesApi::CommitBody(description, playedMs, data, open.resolved);
    Send(Call{"PUT", "/v1/saves/" + game.name, body, true},
         [this, game, description, playedMs, data = std::move(data), answer,
          callback = std::move(callback)](const HttpClient::Response& response) mutable {
             if (!response.Answered() || response.status != 200) {
                 Log("HttpGameServices::CommitUpdate Error=" + Problem(response));
                 answer(std::move(callback), StatusOf(response), game);
                 return;
             }
             // Looked up again by token, because linking another account or the 256 limit may have
             // removed the entry meanwhile. The commit is a success either way; an entry that is
             // still there takes the new data, so a later read returns it.
             auto it = openGames_.find(game.token);
             if (it != openGames_.end()) {
                 ServicesApi::Version version;
                 version.description = description;
                 version.playedTimeMs = playedMs;
                 version.data = std::move(data);
                 it->second.chosen = std::move(version);
                 // This device's version replaces itself on the server; the others are gone now.
                 it->second.resolved.clear();
             }
             answer(std::move(callback), SavedGameStatus::Success,
                    SavedGame{game.name, description, std::chrono::milliseconds(playedMs), game.token});
         });
}

// Makes no request, since the data arrived with the open or was stored by a commit. A game without
// a version gives Success with empty data, which is how a save that was never written shows
// itself.
void HttpGameServices::ReadBinaryData(const SavedGame& game, ReadCallback callback) {
    SavedGameStatus status = SavedGameStatus::Success;
    std::vector<std::uint8_t> data;
    const auto found = openGames_.find(game.token);
    if (found == openGames_.end() || found->second.name != game.name) {
        status = SavedGameStatus::BadInputError;
    } else if (!authenticated_) {
        status = SavedGameStatus::AuthenticationError;
    } else if (found->second.chosen) {
        data = found->second.chosen->data;
    }
    Post([callback = std::move(callback), status, data = std::move(data)] {
        if (callback) {
            callback(status, data);
        }
    });
}

// ---- the frame loop ----

void HttpGameServices::Poll() {
    // Comes before the check below, because an answer delivered now can end a round, move
    // nextFlush_ or change the sign-in state. The check then starts a round for scores whose wait
    // is over, including those loaded from an earlier run.
    http_.DeliverFinished();
    if (!flushing_ && !outbox_.empty() && authenticated_ && account_ &&
        std::chrono::steady_clock::now() >= nextFlush_) {
        FlushOutbox();
    }
}
