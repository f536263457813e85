// The game cycle's half of RouletteMobile: betting opens on the game channel's "StartGame",
// closes when the status panel's countdown ends, the bets go out as one place-bets request,
// the result settles them, the winnings and the balance follow; a cancellation may end a game
// at any point. The delayed steps are one-shot calls bound to their own game: a game's
// result and winnings still waiting when the next game starts are settled and shown at once,
// and its other delayed steps are dropped, so that none of them acts on the next game.
#include "app/RouletteMobile.h"

#include "app/Observer.h"
#include "display/Tween.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/GameController.h"
#include "games/GameState.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "games/ResultAnnouncer.h"
#include "games/ResultBanner.h"
#include "media/VideoManager.h"
#include "platform/EventNames.h"
#include "platform/HttpTransport.h"
#include "platform/Platform.h"
#include "platform/Timer.h"
#include "stores/Balance.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "tables/MobileStatistics.h"
#include "tables/ReconnectSummary.h"
#include "ui/Language.h"
#include "ui/PopupWindow.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"
#include "utilities/PopupCodes.h"
#include "utilities/Utils.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace roulette {

namespace {

constexpr Milliseconds kStatusRefreshDelay{2000};
constexpr Milliseconds kHidePanelsDelay{5000};
constexpr Milliseconds kCancelledBalanceDelay{2000};
constexpr std::chrono::milliseconds kStatusSlideIn{500};
constexpr std::chrono::milliseconds kStatusSlideOut{1000};
constexpr double kStatusHiddenMargin = 50;
constexpr const char* kBalanceMismatchText =
    "The casino reports your balance as #balance#; the result and winnings shown would make it #shown#. "
    "The casino's balance is the one that counts.";

// The first word of a result text ("17 BLACK" → "17").
std::string firstWord(const std::string& text) {
    const std::string trimmed = Utils::trim(text);
    return trimmed.substr(0, trimmed.find(' '));
}

// The whole number at the start of a result text; -1 (a number that settles nothing) when the
// text does not start with a digit or the number is past the range of an int (cut down to an
// int, 4294967313 would settle as 17).
int leadingNumber(const std::string& text) {
    const std::string word = firstWord(text);
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0])) == 0) {
        return -1;
    }
    int number = -1;
    if (std::from_chars(word.data(), word.data() + word.size(), number).ec != std::errc()) {
        return -1;
    }
    return number;
}

// What the casino took and the winners of every spot of the table.
std::vector<SpotStake> stakesOf(const BetSpots& table) {
    std::vector<SpotStake> stakes;
    for (int index = BetSpotCatalogue::kFirstIndex; index <= BetSpotCatalogue::kLastIndex; ++index) {
        if (const BetSpot* spot = table.spot(index); spot != nullptr && spot->stakeState().hasStake()) {
            stakes.push_back(spot->stakeState());
        }
    }
    return stakes;
}

// Cents as an amount with two decimals ("270.05", "-0.50").
std::string centsText(std::int64_t cents) {
    const std::int64_t whole = (cents < 0 ? -cents : cents);
    const std::int64_t part = whole % 100;
    // Appended piece by piece: gcc 12's optimiser takes `"-" + std::string` for an overlapping copy.
    std::string text(cents < 0 ? "-" : "");
    text.append(std::to_string(whole / 100)).append(part < 10 ? ".0" : ".").append(std::to_string(part));
    return text;
}

// The player is told the casino's balance and the one the game shown makes. The language
// document may word it ("balancemismatch"); the built-in table has no entry for it.
std::string mismatchMessage(std::int64_t casinoCents, std::int64_t shownCents) {
    const std::string given = Language::getInstance().getProperty("balancemismatch");
    const std::string text = given.empty() ? std::string(kBalanceMismatchText) : given;
    return Utils::replace(
        Utils::replace(text, "#balance#", Utils::formatBalance(static_cast<double>(casinoCents) / 100)), "#shown#",
        Utils::formatBalance(static_cast<double>(shownCents) / 100));
}

XmlMessage messageOf(const EventParams& event) {
    if (!event.arg.empty()) {
        if (const auto* message = std::any_cast<XmlMessage>(&event.arg[0])) {
            return *message;
        }
    }
    return XmlMessage(nullptr);
}

}  // namespace

double RouletteMobile::balanceAmount() const {
    return Utils::toNumber(balance.getProperty("balance"));
}

BetSpots& RouletteMobile::tableInFront() const {
    return panelShowing ? *betSpotsZoomInMC : *betSpotsMC;
}

void RouletteMobile::wireGameChannel() {
    const OwnerToken owner = lifetime.token();
    socket->addEventListener(
        events::kStartGame, [this](const EventParams& e) { startGame(e); }, owner);
    socket->addEventListener(
        events::kShowResult, [this](const EventParams& e) { showResult(e); }, owner);
    socket->addEventListener(
        events::kGameCancelled, [this](const EventParams& e) { gameCancelled(e); }, owner);
    socket->addEventListener(
        events::kUpdateGameId, [this](const EventParams&) { updateGameID(); }, owner);
    socket->addEventListener(
        events::kSocketClosed, [this](const EventParams&) { videoMC->stopVideo(); }, owner);
    // The channel opens first before any game, so an open in a game is a return after a drop.
    socket->addEventListener(
        events::kSocketOpen,
        [this](const EventParams&) {
            if (gameUnderWay) {
                channelLostInGame = true;
            }
        },
        owner);
    socket->addEventListener(
        events::kConnectionProgress,
        [](const EventParams& e) {
            const auto progress = e.argAs<SocketManager::Progress>();
            Observer::getInstance().channel(SocketManager::stateName(progress.state), progress.attempt);
        },
        owner);
}

void RouletteMobile::wireObserver() {
    gameStatusMC->onMessageChanged = [this] {
        Observer::getInstance().status(gameStatusMC->messageText(), gameStatusMC->messageShown());
    };
    taskBarMC->onReadoutsChanged = [this] {
        Observer::getInstance().readouts(taskBarMC->balanceText(), taskBarMC->betText(), taskBarMC->GameID());
    };
}

OwnerToken RouletteMobile::gameToken() const {
    return gameSteps->token();
}

void RouletteMobile::finishPreviousGame() {
    if (resultDue) {
        const XmlMessage result = *resultDue;
        settle(result);
    }
    betSpotsMC->finishSettlement();
    betSpotsZoomInMC->finishSettlement();
    // A place-bets answer still due belongs to the game that ends; the balance reload of the
    // next game shows what the casino made of those bets.
    sendBetsLoader.stopAnswering();
    sendBetsLoader.remove("sendbets");
    gameSteps = std::make_unique<Lifetime>();
}

void RouletteMobile::startGame(const EventParams& event) {
    const int seconds = event.arg.empty() ? 0 : event.argAs<int>(0);
    finishPreviousGame();
    taskBarMC->releaseBalance();  // a game that never ended holds nothing into the next one
    if (resultBannerMC != nullptr) {
        resultBannerMC->dismiss();
    }
    if (summary) {
        summary->bettingOpened();
    }
    gameNumber = Config::GAME_NUMBER;
    ++gamesStarted;
    gameUnderWay = true;
    gameIdUnderWay = Config::GAME_ID;
    laterGameAnnounced = false;
    channelLostInGame = false;
    // The flag belongs to one game: a cancelled game must not leave the next one settling bets
    // it never sent.
    betsAccepted = false;
    gameOutcome = kEndEmpty;
    Observer::getInstance().gameStart(Config::GAME_NUMBER, Config::GAME_ID, seconds);

    gameStatusMC->startTimer(seconds);
    GameState::state(GameState::BETS_OPEN);
    gameStatusMC->updateStatus();
    betSpotsMC->clearTable();

    openBettingIfFunded();

    showGameStatus();
    showResultWheel(false);
    loadBalance();
    showBetSpotsZoomInMC("start");
    bettingOptionsMC->setVisible(true);
    if (videoMC->videoStopped() && GlobalConfig::MOBILE_PLATFORM != "iOS") {
        videoMC->connectToMainHub();
    }
    if (onBettingOpened) {
        onBettingOpened(gamesStarted);
    }
}

void RouletteMobile::openBettingIfFunded() {
    const double funds = balanceAmount();
    if (funds >= betSpotsMC->min()) {
        betSpotsMC->enableBetting();
        chipsMC->enableChips(funds);
        bettingOptionsMC->checkForRepeatAndDouble(betSpotsMC->getLastBetAmount());
    }
}

void RouletteMobile::endBetting() {
    if (taskBarMC->getCurrentBet() > 0) {
        const std::string batch = betSpotsMC->getBetsBatchString();
        (void)betSpotsZoomInMC->getBetsBatchString();  // empties the zoomed table's spots below their minimum
        if (betSpotsMC->acceptedBetCount() > 0) {
            sendBets(batch);
            gamesIdle = 0;
        } else {
            Config::log("BETS REJECTED BEFORE SENDING TO SERVER (LIMITS NOT MET)");
            betSpotsMC->clearTable();
            GameState::state(GameState::BETS_REJECTED);
            gameStatusMC->updateStatus();
            hidePanels();
            gameOutcome = kEndRefused;
        }
    } else {
        GameState::state(GameState::BETS_CLOSED);
        gameStatusMC->updateStatus();
        hidePanels();
        checkIdle();
    }
    bettingOptionsMC->disableBettingOptions();
    betSpotsMC->disableBetting();
    chipsMC->disableChips();
    hideBetSpotsZoomInMC("end");
    if (GlobalConfig::MOBILE_PLATFORM != "android_tab") {
        bettingOptionsMC->setVisible(false);
    }
}

void RouletteMobile::sendBets(const std::string& batch) {
    bettingOptionsMC->disableBettingOptions();
    GameState::state(GameState::SENDING_BETS);
    gameStatusMC->updateStatus();
    gameOutcome = kEndRefused;
    // New stakes move the balance: an earlier game still waiting for it is not checked.
    settlementCheck.forget();
    settling.reset();
    balanceBeforeBets = balanceAmount();

    // The ids come from the server and the game channel: encoded, so none can add a bet.
    const std::string url = Config::PLACE_BETS_JSP + "?table_id=" + urlEncode(GlobalConfig::TABLE_ID) +
                            "&game_id=" + urlEncode(Config::GAME_ID) + "&user_id=" + urlEncode(GlobalConfig::USER_ID) +
                            "&vt_id=" + urlEncode(GlobalConfig::VIRTUAL_TABLE_ID) + batch;
    sendBetsLoader.answerTo([this] { postBetsResponse(); }, [this] { handlePlaceBetError(); }, lifetime.token());
    sendBetsLoader.add(url, "sendbets");
    sendBetsLoader.start();
    betsAccepted = false;
    // The bets name the game they were sent for; its result is the next one.
    gameIdUnderWay = Config::GAME_ID;
    laterGameAnnounced = false;
    Config::log("SENDING BETS - " + url);
}

void RouletteMobile::postBetsResponse() {
    const pugi::xml_document* response = sendBetsLoader.getXml("sendbets");
    if (response == nullptr) {
        return;  // a completion brought about by removing a failed request
    }
    const pugi::xml_node error = DocumentEntries::entry(*response, "error");
    const std::string newBalance = DocumentEntries::text(DocumentEntries::entry(*response, "balance"));
    const OwnerToken owner = gameToken();
    if (DocumentEntries::text(DocumentEntries::entry(*response, "session")) == "offline") {
        showGameError("sessionexpired", popup_codes::kSessionExpired);
    } else if (!newBalance.empty()) {
        if (betSpotsMC->rejectedBetCount() > 0) {
            GameState::state(GameState::NOT_ALL_BETS_ACCEPTED);
            Config::log("NOT ALL BETS ACCEPTED");
        } else {
            GameState::state(GameState::BETS_ACCEPTED);
            Config::log("BETS ACCEPTED");
        }
        betsAccepted = true;
        gameOutcome = kEndSettled;
        delayCall(platform.scheduler, kStatusRefreshDelay, owner, [this] { gameStatusMC->updateStatus(); });
        betSpotsMC->clearAllLastBets();
        balance.setProperty("balance", newBalance);
        balanceAfterBets = Utils::toNumber(newBalance);
    } else if (error) {
        const std::string id = error.attribute("id").value();
        if (!id.empty()) {
            showGameError("error_" + id, id);
            Config::log("BETS REJECTED ERROR ID - " + id);
        } else {
            showGameError("generic_placebets_error", popup_codes::kPlaceBetsError);
            Config::log(std::string("BETS REJECTED ERROR ID - ") + popup_codes::kPlaceBetsError);
        }
        betSpotsMC->clearTable();
        GameState::state(GameState::BETS_REJECTED);
        delayCall(platform.scheduler, kStatusRefreshDelay, owner, [this] { gameStatusMC->updateStatus(); });
    }
    if (GlobalConfig::AAMS) {
        const pugi::xml_node session = DocumentEntries::entry(*response, "session_balance");
        const std::string value = DocumentEntries::text(session);
        if (session && !Utils::trim(value).empty() && Utils::toNumber(value) >= 0) {
            balance.setProperty("session_balance", value);
        }
    }
    sendBetsLoader.remove("sendbets");
    gameStatusMC->showBetStatus();
    delayCall(platform.scheduler, kHidePanelsDelay, owner, [this] { hidePanels(); });
}

void RouletteMobile::handlePlaceBetError() {
    showCommunicationError();
    betSpotsMC->clearTable();
    GameState::state(GameState::BETS_REJECTED);
    gameStatusMC->updateStatus();
    Config::log(std::string("BETS REJECTED ERROR ID - ") + popup_codes::kCommunicationError + " (NO CONNECTION)");
    // The next game's bets go out as a new request: nothing of this one may answer for them.
    sendBetsLoader.stopAnswering();
    sendBetsLoader.remove("sendbets");
}

void RouletteMobile::showResult(const EventParams& event) {
    const XmlMessage result = messageOf(event);
    // The balance loaded now already holds the winnings: the readout keeps what it shows until
    // the number and the winnings are on the screen.
    taskBarMC->holdBalance();
    loadBalance();
    if (videoMC->videoStopped() && GlobalConfig::MOBILE_PLATFORM != "iOS") {
        videoMC->connectToMainHub();
    }
    // Which game a result settles follows from what the client saw, never from the result's
    // key (a key of the recent results, which a casino may give a space of its own). After a
    // newer game was announced, the result is that game's. After the channel went down in the
    // game, the game's own result may have gone by while it was down, unless the channel has
    // named the game under way again since. Either way the result settles nothing here: the game ends as missed,
    // and the casino, which settled it, tells the rest (the balance and the summary after the
    // return).
    gameNumber = Config::GAME_NUMBER;
    if (gameUnderWay && (laterGameAnnounced || channelLostInGame)) {
        Debug::log(laterGameAnnounced ? "RESULT OF ANOTHER GAME: " + result.attribute("id") + " (game " +
                                            Config::GAME_ID + " opened after " + gameIdUnderWay + ")"
                                      : "RESULT AFTER THE CHANNEL CAME BACK: " + result.attribute("id") + " (game " +
                                            gameIdUnderWay + " may have missed its own)");
        betsAccepted = false;
        gameOutcome = kEndMissed;
    }
    // The video lags the table by `delay` whole seconds; the result is settled when it is seen.
    resultDue = result;
    delayCall(platform.scheduler, videoMC->delay(), gameToken(), [this, result] { settle(result); });
}

void RouletteMobile::settle(const XmlMessage& result) {
    resultDue.reset();
    GAME_RESULT = result;
    const std::string text = result.text();
    const int number = leadingNumber(text);
    showResultWheel(true);
    gameResultMC->playnumber(firstWord(text));
    historyMC->updateHistory(result);
    if (statisticsMC != nullptr) {
        statisticsMC->updateStatistics(result);
    }
    Observer::getInstance().result(number, gameNumber, videoMC->shownTimestamp());
    if (resultBannerMC != nullptr && number >= 0 && number <= 36) {
        resultBannerMC->showNumber(number);
    }

    if (GameState::state() >= GameState::BETS_CLOSED) {
        GameState::state(GameState::RESULT);
        gameStatusMC->updateStatus();
        gameStatusMC->showGameResult(text);
        if (resultAnnouncer) {
            resultAnnouncer->resultShown(text);
        }
        bettingOptionsMC->disableBettingOptions();
        betSpotsMC->disableBetting();
        betSpotsZoomInMC->disableBetting();
        if (betsAccepted) {
            stakeSettled = betSpotsMC->totalBet();
            settling = SettlementCheck::Settled{balanceBeforeBets, balanceAfterBets, stakesOf(*betSpotsMC), number, 0,
                                                gameNumber};
            betSpotsMC->calculateWinnings(number);  // the balance shows with the winnings
            betSpotsZoomInMC->calculateWinnings(number);
            betsAccepted = false;
        } else {
            betSpotsMC->clearTable();
            gameEnded(gameOutcome == kEndSettled ? kEndRefused : gameOutcome);
        }
    } else {
        if (taskBarMC->getCurrentBet() > 0) {
            showCommunicationError();
            gameOutcome = kEndRefused;
        }
        betSpotsMC->clearTable();
        bettingOptionsMC->disableBettingOptions();
        betSpotsMC->disableBetting();
        chipsMC->disableChips();
        GameState::state(GameState::GAME_OVER);
        gameStatusMC->updateStatus();
        stopAskingForBets();
        gameEnded(gameOutcome);
    }
    showGameStatus();
    if (Clip* blink = betSpotsMC->gameProgressBlink()) {
        blink->setVisible(false);
        blink->stop();
    }
}

void RouletteMobile::showWinnings() {
    const double won = betSpotsMC->winnings();
    if (settling) {
        settling->winningsShown = won;
        settlementCheck.expect(std::move(*settling));
        settling.reset();
    }
    loadBalance();
    // What pays back no more than the stake is a return, told plainly and never as a win.
    const bool win = Utils::floatCorrection(won - stakeSettled) > 0;
    if (won > 0 && win) {
        gameStatusMC->showWinningAmount(won);
        if (resultBannerMC != nullptr) {
            resultBannerMC->showWin(won);
        }
        if (resultAnnouncer) {
            resultAnnouncer->winningsShown(won);
        }
        if (socket) {
            socket->broadcastWinnings(won);
        }
    } else if (won > 0) {
        gameStatusMC->showReturnAmount(won);
        if (resultBannerMC != nullptr) {
            resultBannerMC->showReturn(won);
        }
    }
    if (won > 0) {
        Observer::getInstance().winnings(Utils::shortestDecimal(won), gameNumber, win);
    }
    stakeSettled = 0;
}

void RouletteMobile::endGame() {
    bettingOptionsMC->disableBettingOptions();
    GameState::state(GameState::GAME_OVER);  // the status panel keeps showing the result and the winnings
    taskBarMC->updateBet(0);
    gameEnded(kEndSettled);
}

void RouletteMobile::gameCancelled(const EventParams& event) {
    gameNumber = Config::GAME_NUMBER;
    GameState::state(GameState::CANCELLED);
    gameStatusMC->updateStatus();
    stopAskingForBets();
    if (resultBannerMC != nullptr) {
        resultBannerMC->dismiss();
    }
    showGameError("game_cancelled", popup_codes::kGameCancelled);
    betSpotsMC->clearTable();
    delayCall(platform.scheduler, kCancelledBalanceDelay, gameToken(), [this] { loadBalance(); });
    historyMC->updateHistory(messageOf(event));
    if (Clip* blink = betSpotsMC->gameProgressBlink()) {
        blink->setVisible(false);
        blink->stop();
    }
    gameEnded(kEndCancelled);
}

void RouletteMobile::gameEnded(const char* how) {
    // Whatever ended the game, its number and payout are on the screen now (the winnings come
    // right before its end), so the balance shows; also for a game joined under way.
    taskBarMC->releaseBalance();
    if (!gameUnderWay) {
        return;
    }
    gameUnderWay = false;
    ++gamesEnded;
    Observer::getInstance().gameEnd(how, gameNumber);
    if (onGameEnded) {
        onGameEnded(gamesEnded, how);
    }
}

void RouletteMobile::updateGameID() {
    if (gameUnderWay && Config::GAME_ID != gameIdUnderWay) {
        laterGameAnnounced = true;
    } else if (gameUnderWay) {
        channelLostInGame = false;  // the channel, back, names the game under way again
    }
    if (!Config::GAME_NUMBER.empty()) {
        taskBarMC->GameID(Config::GAME_NUMBER);
    }
}

void RouletteMobile::updateBetAmount(const EventParams& event) {
    const double total = event.arg.empty() ? 0 : event.argAs<double>(0);
    Debug::log("[DISABLING UNDO]: " + Utils::shortestDecimal(total));
    taskBarMC->updateBet(total);
    chipsMC->updateChips(balanceAmount() - total);
    if (Utils::floatCorrection(total) > 0) {
        bettingOptionsMC->enableUndo();
        if (!betSpotsMC->chipsPlacedOrder().empty()) {
            bettingOptionsMC->disableRepeatAndDouble();
        }
    } else {
        bettingOptionsMC->disableUndo();
        bettingOptionsMC->checkForRepeatAndDouble(betSpotsMC->getLastBetAmount());
    }
}

void RouletteMobile::loadBalance() {
    balanceLoader.removeAll();
    const std::string path =
        GlobalConfig::FREE_PLAY ? GlobalConfig::FREE_PLAY_BALANCE_JSP_PATH : GlobalConfig::BALANCE_JSP_PATH;
    if (!GlobalConfig::FREE_PLAY) {
        Debug::log("BALANCE CALL: " + path);
    }
    const auto answered = [this] {
        balanceAnswered = true;
        checkScreenFilled();
    };
    balanceLoader.answerTo(
        [this, answered] {
            updateBalance();
            answered();
        },
        [this, answered] {
            handleGenericCommunicationError();
            answered();
        },
        lifetime.token());
    balanceLoader.add(path, "balance");
    balanceLoader.start();
}

void RouletteMobile::updateBalance() {
    const pugi::xml_document* document = balanceLoader.getXml("balance");
    if (document == nullptr) {
        return;
    }
    Debug::log("BALANCE RESPONSE: " + balanceLoader.getText("balance"));
    const std::string errorId = DocumentEntries::attribute(*document, "error", "id");
    if (!errorId.empty() && !DocumentEntries::entry(*document, "balance")) {
        // An error without an amount says nothing of the funds: the last balance stays, and the
        // player is not asked to top up a balance of nothing.
        showErrorMessage(language.getProperty("error"), language.getProperty("error_" + errorId), errorId);
        return;
    }
    balance.xml(*document);
    Observer::getInstance().balanceLoaded(balance.getProperty("balance"));
    checkSettlement();
    if (!errorId.empty()) {
        showErrorMessage(language.getProperty("error"), language.getProperty("error_" + errorId), errorId);
    }
    betSpotsMC->balance(balanceAmount());
    // The zoomed table checks its own funds when a chip is placed on it, so it mirrors the balance.
    betSpotsZoomInMC->balance(balanceAmount());
    taskBarMC->updateBalance(betSpotsMC->totalBet());
    GlobalConfig::updateFromBalance(*document);

    const double tableMin = betSpotsMC->min();
    const bool sessionLow = GlobalConfig::AAMS && Utils::toNumber(balance.getProperty("session_balance")) < tableMin;
    if ((sessionLow || balanceAmount() < tableMin) && GameState::state() < GameState::SENDING_BETS) {
        bettingOptionsMC->disableBettingOptions();
        betSpotsMC->disableBetting();
        chipsMC->disableChips();
        betSpotsMC->clearTable();
        showErrorMessage(language.getProperty("information"),
                         language.getProperty(GlobalConfig::AAMS ? "lowsessionbalance" : "lowbalance"),
                         popup_codes::kLowBalance, "information");
    }
}

void RouletteMobile::checkSettlement() {
    const auto judgement = settlementCheck.balanceReported(balanceAmount());
    if (!judgement) {
        return;
    }
    const std::string figures = "CASINO " + centsText(judgement->reportedCents) + ", SHOWN " +
                                centsText(judgement->shownCents) + ", RESULT SHOWN " +
                                std::to_string(judgement->numberShown) + " (game " + judgement->gameNumber + ")";
    if (judgement->outcome == SettlementCheck::Outcome::Agrees) {
        Debug::log("[BALANCE] AGREES WITH THE GAME SHOWN: " + figures);
        return;
    }
    if (judgement->outcome == SettlementCheck::Outcome::NotJudged) {
        Debug::log("[BALANCE] DIFFERS FROM THE GAME SHOWN, " + judgement->reason + ": " + figures);
        return;
    }
    std::string numbers;
    for (const int number : judgement->casinoNumbers) {
        numbers.append(numbers.empty() ? "" : " ").append(std::to_string(number));
    }
    Debug::log("[BALANCE] DIFFERS FROM THE RESULT SHOWN: " + figures + ", PAID AS FOR " + numbers);
    Config::log("BALANCE DIFFERS FROM THE RESULT SHOWN - " + figures + ", PAID AS FOR " + numbers);
    showErrorMessage(language.getProperty("error"), mismatchMessage(judgement->reportedCents, judgement->shownCents),
                     std::string(popup_codes::kBalanceMismatch) + ": " + judgement->gameNumber);
}

void RouletteMobile::handleGenericCommunicationError() {
    showCommunicationError();
    Config::log(std::string("GENERIC COMMUNICATION ERROR ID - ") + popup_codes::kCommunicationError +
                " (NO CONNECTION)");
}

void RouletteMobile::showCommunicationError() {
    showGameError("generic_communication_error", popup_codes::kCommunicationError);
}

void RouletteMobile::showGameError(const std::string& message, const std::string& code) {
    showErrorMessage(language.getProperty("error"), language.getProperty(message), code + ": " + Config::GAME_NUMBER);
}

void RouletteMobile::showGameStatus() {
    gameStatusMC->setVisible(true);
    Tween::to(platform.frames, *gameStatusMC, "y", 0, kStatusSlideIn, TweenOptions().easing(Ease::EaseOutBack));
}

void RouletteMobile::hidePanels() {
    const double hiddenY = -gameStatusMC->height() - kStatusHiddenMargin;
    Tween::to(platform.frames, *gameStatusMC, "y", hiddenY, kStatusSlideOut,
              TweenOptions().easing(Ease::EaseOutBack).whenDone([this] { gameStatusMC->setVisible(false); }));
    if (Clip* blink = betSpotsMC->gameProgressBlink()) {
        blink->setVisible(true);
        blink->play();
    }
}

void RouletteMobile::checkIdle() {
    if (GlobalConfig::launchFlag("no_idle")) {
        return;
    }
    gamesIdle = gamesIdle.value_or(0) + 1;
    if (*gamesIdle != static_cast<int>(Config::IDLE_LIMIT)) {
        return;
    }
    showErrorMessage(language.getProperty("information"), language.getProperty("idlemessage"), popup_codes::kIdlePause,
                     "information");
    if (!idleListener) {
        idleListener = popupMC->addEventListener(
            events::kPopupClosed, [this](const EventParams&) { restartVideo(); }, lifetime.token());
    }
    videoMC->stopVideo();
}

void RouletteMobile::restartVideo() {
    // The pause ends with the popup whether or not the video had stopped, so that the next run
    // of idle games pauses again.
    if (idleListener) {
        popupMC->removeEventListener(events::kPopupClosed, *idleListener);
        idleListener.reset();
    }
    gamesIdle = 0;
    if (videoMC->videoStopped()) {
        videoMC->switchStream("reload", false);
    }
}

}  // namespace roulette
