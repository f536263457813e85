#pragma once

#include "app/Observer.h"
#include "app/SettlementCheck.h"
#include "app/ShakeDetector.h"
#include "app/StartupChain.h"
#include "net/XmlMessage.h"
#include "platform/DocumentLoader.h"
#include "platform/EventDispatcher.h"
#include "platform/Lifetime.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

class BetSpots;
class Balance;
class Clip;
class ConnectionBanner;
class ConnectionWatch;
class GameController;
class GameResult;
class GameStatus;
class History;
class Language;
class MobileBettingOptions;
class MobileChips;
class MobileFavourites;
class MobileGameHistory;
class MobileHelp;
class MobileStartup;
class MobileStatistics;
class MobileTaskBar;
class PopupWindow;
class PressHold;
class QuestionWindow;
class ReconnectSummary;
class ResultAnnouncer;
class ResultBanner;
class ShapeClip;
class StageClipMask;
class StageView;
class SummaryPanel;
class State;
class Style;
class TableConfig;
class TableLimits;
class ToolTip;
class VideoDetails;
class VideoManager;
class ZoomedTablePages;
struct EventParams;
struct Platform;

// The root of the client: it sets the registry constants, owns every store, loader and panel
// for the life of the process, stacks the panels on the stage, turns the start screen's choice
// into a laid-out game screen through the start-up chain, wires the panels to each other and
// to the game cycle, slides the zoomed betting panel in and out, and handles the device
// (shake, back and home keys, deactivation, keep-awake, the two-finger tap).
//
// Guarantees:
// - the start screen covers the game screen from construction until the screen is laid out;
// - a start-up that fails after the player's choice never leaves the player waiting: any
//   failure (launch or a later document) shows the communication error popup, gives the start
//   screen its choices back (the version choice in free play) and runs `onStartupFailed`; a
//   new choice starts over;
// - `onScreenFilled` runs once, after the layout, when the first balance answer and the
//   recent results have arrived (or failed for good);
// - the logout page is requested at most once, and the client exits when it has loaded or
//   has failed for good;
// - only one direction of chip cloning between the two betting tables is on at a time.
// The game cycle (RouletteMobileCycle.cpp) guarantees that every game started by "StartGame"
// ends exactly once (`onGameEnded`): when its winnings are shown, at its result when no bets
// were taken, or at its cancellation; a game joined after its start is never counted. A delayed
// step of a game never acts on the next one: when the next game starts, the result and the
// winnings still due are settled and shown at once and the game's other delayed steps dropped.
// The platform and the stage window outlive the shell.
class RouletteMobile {
public:
    static constexpr const char* kApplicationName = "tarvolivecasinolive-live";
    static constexpr const char* kLogoutPage = "/Contents/Logout.aspx";
    static constexpr int kSlideMs = 200;
    static constexpr double kHiddenPanelX = -480;
    // The betting options docked in the zoomed view: their gap to the stage's right edge and top.
    static constexpr double kDockedOptionsMargin = 9;
    static constexpr double kDockedOptionsY = 4;
    // The favourites' button at the right end of the chip row, and its margin.
    static constexpr double kFavouritesButtonWidth = 64;
    static constexpr double kFavouritesButtonMargin = 8;

    RouletteMobile(Platform& platform, StageView& view);
    virtual ~RouletteMobile();
    RouletteMobile(const RouletteMobile&) = delete;
    RouletteMobile& operator=(const RouletteMobile&) = delete;

    [[nodiscard]] MobileStartup& startScreen() const { return *mobileStartupMC; }
    [[nodiscard]] bool laidOut() const { return screenLaidOut; }
    // Runs once, when the game screen has been laid out.
    std::function<void()> onLaidOut;
    // Runs once the laid-out screen shows its first balance and its recent results.
    std::function<void()> onScreenFilled;
    // Runs at each failed start-up, after the popup is up and the choices are back.
    std::function<void(const StartupChain::Failure&)> onStartupFailed;

    // The zoomed betting panel; the modes are "start", "end" or empty.
    void showBetSpotsZoomInMC(const std::string& mode = {});
    void hideBetSpotsZoomInMC(const std::string& mode = {});
    // The zoomed table's "PLACE YOUR BETS" goes down: betting has ended, by its countdown, a
    // cancellation or a result that came first.
    void stopAskingForBets();

    // How a game ended: bets taken and settled, bets refused (by the server, by their
    // minimums, by a failed request or an expired session), no bet, cancelled, or missed (its
    // result went by while the channel was down; the casino settled it).
    static constexpr const char* kEndSettled = "settled";
    static constexpr const char* kEndRefused = "refused";
    static constexpr const char* kEndEmpty = "empty";
    static constexpr const char* kEndCancelled = "cancelled";
    static constexpr const char* kEndMissed = "missed";
    // Runs when betting opens, with the game's place in this run (1 for the first game).
    std::function<void(int game)> onBettingOpened;
    // Runs once per started game when it has ended, with the count of games ended so far.
    std::function<void(int gamesEnded, const std::string& how)> onGameEnded;
    // The games started in this run so far; the game under way is the last of them.
    [[nodiscard]] int gamesStartedInRun() const { return gamesStarted; }

    // What a player touches: the betting table in front, the chips, the betting options.
    [[nodiscard]] BetSpots& tableInFront() const;
    [[nodiscard]] MobileChips& chips() const { return *chipsMC; }
    [[nodiscard]] MobileBettingOptions& bettingOptions() const { return *bettingOptionsMC; }
    [[nodiscard]] PopupWindow& popup() const { return *popupMC; }
    // The favourites' window and its button; nullptr with the feature off.
    [[nodiscard]] MobileFavourites* favourites() const { return favouritesMC; }
    [[nodiscard]] Clip* favouritesButton() const { return favouritesBtn; }
    [[nodiscard]] MobileTaskBar& taskBar() const { return *taskBarMC; }
    // Where the zoomed table is the one offered for betting: its pages, their button, and the
    // main table's parts that open each page; nullptr where the whole zoomed table is used.
    [[nodiscard]] virtual ZoomedTablePages* zoomedPages() const { return nullptr; }
    [[nodiscard]] virtual Clip* pageButton() const { return nullptr; }
    [[nodiscard]] virtual Clip* overviewPart(int /*page*/) const { return nullptr; }
    // The question LOGOUT asks before the session ends; nullptr until first asked.
    [[nodiscard]] QuestionWindow* logoutQuestion() const { return logoutQuestionMC; }

    // Every panel of the stage in stacking order, then the task bar's readouts and their texts,
    // each with the area it draws on the stage and its scale there (for the observer and tests).
    [[nodiscard]] std::vector<PanelArea> panelAreas() const;

protected:
    enum class CloneDirection { MainToZoomed, ZoomedToMain };

    [[nodiscard]] const StartupChain& startupDocuments() const { return *chain; }

    // Overridable steps of construction and layout.
    virtual void createClipRectangles();
    virtual void setupVideo();
    // The variant's own places for the panels, once they are built (at layout, before the
    // panels' events are wired).
    virtual void fitPanelsToStage() {}
    // The result banner over the wheel's hub in the picture, inside its ring of pockets.
    virtual void placeResultBanner();
    // Where the betting options dock while the zoomed table is in front, and while the main
    // table is.
    [[nodiscard]] virtual QPointF zoomedOptionsDock() const;
    [[nodiscard]] virtual QPointF mainOptionsDock() const;
    // After the zoomed table has come in front and laid out its controls.
    virtual void zoomedTableShown() {}
    // Whether the racetrack is only offered on the zoomed table: its button brings that in front.
    [[nodiscard]] virtual bool racetrackOnZoomedTableOnly() const { return false; }

    // Touches and device events.
    void arrowTouched();
    void accelerometerUpdate(const AccelerometerReading& reading);
    void logoutKey();
    // LOGOUT asks whether to end the session; only yes ends it (`logOut`).
    void logoutTouched();
    // The "Logging out..." overlay on top, and the logout page requested.
    void logOut();
    void deactivated();
    void twoFingerTap();

    // The start-up chain's ends.
    void layoutScreen();
    void startupFailed(const StartupChain::Failure& failure);
    void requestLogout();
    void assetLoaded();

    // The game cycle's entry points, wired at layout.
    void wireGameChannel();
    void startGame(const EventParams& event);
    void endBetting();
    void sendBets(const std::string& batch);
    void postBetsResponse();
    void handlePlaceBetError();
    void showResult(const EventParams& event);
    void showWinnings();
    void endGame();
    void gameCancelled(const EventParams& event);
    void updateGameID();
    void updateBetAmount(const EventParams& event);
    void loadBalance();
    void updateBalance();
    void handleGenericCommunicationError();
    void showErrorMessage(const std::string& title, const std::string& message, const std::string& code,
                          const std::string& kind = "error");
    // The error popup with the language text `message` and `code` followed by ": " and the
    // game number.
    void showGameError(const std::string& message, const std::string& code);
    // The error popup of a request that failed (code 7002).
    void showCommunicationError();
    // The status panel slides up out of the stage and the game-in-progress marker plays.
    void hidePanels();
    // The status panel slides in from above.
    void showGameStatus();
    // The idle pause: counted once per game that closes with no bet on the table.
    void checkIdle();
    void restartVideo();

    // Fields of the game cycle.
    bool betsAccepted = false;
    std::optional<XmlMessage> GAME_RESULT;
    std::optional<int> gamesIdle;

    // The connection indicator's figures, while that addition is on; then `platform` is its
    // platform, which times every request.
    std::unique_ptr<ConnectionWatch> connectionWatch;
    Platform& platform;
    StageView& view;
    Language& language;
    Style& style;
    State& state;
    TableConfig& tableConfig;
    Balance& balance;
    DocumentLoader assetLoader;
    DocumentLoader balanceLoader;
    DocumentLoader sendBetsLoader;

    Clip* stageRoot;
    Clip* bgMC = nullptr;
    VideoManager* videoMC = nullptr;
    Clip* videoRefreshBtn = nullptr;
    // The video's readings, in its top-left corner; a press held on the video shows or hides it.
    VideoDetails* videoDetailsMC = nullptr;
    // Catches the touches on the video that the video itself lets through.
    ShapeClip* videoTouchArea = nullptr;
    MobileStartup* mobileStartupMC = nullptr;
    MobileTaskBar* taskBarMC = nullptr;
    MobileChips* chipsMC = nullptr;
    History* historyMC = nullptr;
    BetSpots* betSpotsMC = nullptr;
    BetSpots* betSpotsZoomInMC = nullptr;
    GameStatus* gameStatusMC = nullptr;
    GameResult* gameResultMC = nullptr;
    MobileBettingOptions* bettingOptionsMC = nullptr;
    TableLimits* tableLimitsMC = nullptr;
    MobileHelp* helpMC = nullptr;
    MobileGameHistory* gameHistoryMC = nullptr;
    MobileFavourites* favouritesMC = nullptr;
    Clip* favouritesBtn = nullptr;
    // The winning number and the payout large over the picture; made only where the
    // "resultbanner" addition is on.
    ResultBanner* resultBannerMC = nullptr;
    // The statistics window; made only where the "statistics" addition is on.
    MobileStatistics* statisticsMC = nullptr;
    PopupWindow* popupMC = nullptr;
    ToolTip* tooltipMC = nullptr;
    Clip* logoutMC = nullptr;
    QuestionWindow* logoutQuestionMC = nullptr;
    std::unique_ptr<GameController> socket;
    // The summary after a return, when the feature is on (RouletteMobileSummary.cpp).
    SummaryPanel* summaryMC = nullptr;
    std::unique_ptr<ReconnectSummary> summary;
    // The banner over the betting table while the game channel is down (RouletteMobileBanner.cpp).
    ConnectionBanner* connectionBannerMC = nullptr;

    // The clip rectangles of the video, the zoomed table and the status panel.
    StageClipMask* videoMask = nullptr;
    StageClipMask* zoomMask = nullptr;
    StageClipMask* statusMask = nullptr;

    bool panelShowing = false;
    // The two-finger tap has hidden the side items.
    bool sideItemsHidden = false;
    CloneDirection cloneDirection = CloneDirection::MainToZoomed;
    ShakeDetector shake;
    bool logoutRequested = false;
    bool screenLaidOut = false;
    // The video has played its first second, or has been found silent ("VideoLoaded").
    bool videoLoaded = false;
    // The first balance answer and the recent results have come (arrived or failed).
    bool balanceAnswered = false;
    bool historyAnswered = false;
    bool screenFilled = false;

private:
    // The platform the shell runs on: `given`, or the connection watch's over it.
    Platform& platformFor(Platform& given);
    void createPanels();
    void stackPanels();
    void wireConstruction();
    void setupVideoFrame();
    // The touch area over the video frame and the details panel in its corner.
    void fitVideoDetails();
    void wireVideo();
    void setupArrows();
    void setupDevice();
    void putTableBackground();
    void layoutTables();
    void wirePanelEvents();
    void dockBettingOptions(QPointF at);
    // The help, game history, statistics and favourites windows close, so that the picture is
    // seen through the spin and the result (RouletteMobileAside.cpp).
    void closeInformationWindows();
    // The recent results, the table limits and the task bar's buttons as the two-finger tap
    // and the table in front have them: the results and the limits only over the main table,
    // the cashier only where the task bar offers it.
    void showSideItems();
    // The favourite bets' window and the button that opens it, when the feature is on.
    void setupFavourites();
    // A number picked in the statistics: one chip on its straight-up spot of the table in
    // front, as a tap there, while that table takes bets.
    void betOnNumber(int number);
    void settle(const XmlMessage& result);
    // The casino's balance just loaded, against the settled game waiting for it: a difference
    // only a result or winnings other than the casino's explain is shown and logged remotely.
    void checkSettlement();
    void wireObserver();
    // Builds and wires the summary after a return, when the feature is on.
    void wireReconnectSummary();
    // A popup that comes up closes the other windows open (RouletteMobileModal.cpp).
    void putWindowsAsideForPopups();
    // Every tip lies whole on the stage and clear of the countdown (RouletteMobileTips.cpp).
    void keepTipsClearOfTheCountdown();
    // Builds the banner of a lost game channel over the betting table and reports it and the
    // video's notice to the observer.
    void wireBanners();
    // The game channel went down: nothing can be bet until it is back, and what the status
    // panel told of the last game goes. Back in a game's betting, its betting opens again.
    void channelLost();
    void channelBack();
    // The video's notice in the middle of the picture as the stage shows it, clear of the recent
    // results beside it.
    void placeVideoNotice();
    // Shows or hides the result wheel, the video's notice giving way to it while it shows.
    void showResultWheel(bool shown);
    // Where the banner of a lost channel goes: over the table in front, whole on the stage.
    [[nodiscard]] QPointF bannerCentre() const;
    // The tables and chips take bets when the balance covers the table minimum.
    void openBettingIfFunded();
    // Runs `onScreenFilled` once the layout, the balance and the recent results are all there.
    void checkScreenFilled();
    void gameEnded(const char* how);
    // The token the delayed steps of the game under way are bound to.
    [[nodiscard]] OwnerToken gameToken() const;
    // At the start of a game: the previous game's result and winnings still due are settled
    // and shown now, and its other delayed steps are dropped.
    void finishPreviousGame();
    // The amount of the Balance store's "balance"; empty reads as 0.
    [[nodiscard]] double balanceAmount() const;

    std::optional<EventDispatcher::ListenerId> idleListener;
    // What the game settled had at stake, for telling a win from a return.
    double stakeSettled = 0;
    // A game settled with bets is checked against the casino's next balance: the balance the
    // bets were sent from, the casino's after them, and the game as settled until its winnings
    // are shown.
    SettlementCheck settlementCheck;
    double balanceBeforeBets = 0;
    double balanceAfterBets = 0;
    std::optional<SettlementCheck::Settled> settling;
    bool gameUnderWay = false;
    // The number of the game the cycle plays: taken at its start, at its result and at its
    // cancellation, so that what is reported of a game names it even after the next game's
    // number has arrived.
    std::string gameNumber;
    // The id of the game under way, as the game channel named it at the game's start or when
    // its bets were sent, and whether a `game` message has named another game since: then the
    // next result is that game's, not this one's.
    std::string gameIdUnderWay;
    bool laterGameAnnounced = false;
    // The game channel closed while the game was under way and has not named that game again
    // since: its result may have gone by.
    bool channelLostInGame = false;
    // A result waiting for the video delay.
    std::optional<XmlMessage> resultDue;
    // The life of the game under way; the next game's start ends it.
    std::unique_ptr<Lifetime> gameSteps = std::make_unique<Lifetime>();
    const char* gameOutcome = kEndEmpty;
    int gamesStarted = 0;
    int gamesEnded = 0;

    std::unique_ptr<PressHold> videoHold;
    std::unique_ptr<StartupChain> chain;
    // Speaks the result and the winnings; made only where the "speech" addition is on.
    std::unique_ptr<ResultAnnouncer> resultAnnouncer;
    Lifetime lifetime;
};

}  // namespace roulette
