#pragma once

// The name of every event the client's parts raise (EventDispatcher), one constant each:
// the part that raises an event and every listener use the same constant.
namespace roulette::events {

// A DocumentLoader: every request has arrived; a request failed its last attempt.
inline constexpr const char* kComplete = "complete";
inline constexpr const char* kError = "error";

// The socket (SocketManager) and the game channel above it (GameServerConnector,
// GameController).
inline constexpr const char* kSocketOpen = "SocketOpen";
inline constexpr const char* kSocketClosed = "SocketClosed";
inline constexpr const char* kSocketConnected = "SocketConnected";
// The socket's connection state or its reconnect cycle moved on (SocketManager::Progress).
inline constexpr const char* kConnectionProgress = "ConnectionProgress";
inline constexpr const char* kUpdateGameId = "UpdateGameID";
inline constexpr const char* kStartGame = "StartGame";
inline constexpr const char* kEndBetting = "EndBetting";
inline constexpr const char* kShowResult = "ShowResult";
inline constexpr const char* kGameCancelled = "GameCancelled";
inline constexpr const char* kErrorState = "ErrorState";
inline constexpr const char* kUpdateDealer = "UpdateDealer";
inline constexpr const char* kTableName = "TableName";
inline constexpr const char* kStartTimer = "StartTimer";
inline constexpr const char* kWinner = "Winner";
inline constexpr const char* kKickOutUser = "KickOutUser";

// The game state holder (GameState): its code changed.
inline constexpr const char* kGameStateChanged = "GameStateChanged";

// The popup's close event, unless its caller names another.
inline constexpr const char* kPopupClosed = "PopupClosed";

// The start screen: the player chose free play; a real-play login succeeded.
inline constexpr const char* kFreePlay = "free_play";
inline constexpr const char* kLoginSuccess = "login_success";

// The task bar's buttons.
inline constexpr const char* kHelp = "help";
inline constexpr const char* kHistory = "history";
inline constexpr const char* kStatistics = "statistics";

// The status panel and its countdown.
inline constexpr const char* kTimerEnded = "TimerEnded";
inline constexpr const char* kWarnEndBetting = "WarnEndBetting";
inline constexpr const char* kTimeEndingSoon = "TimeEndingSoon";
inline constexpr const char* kTimeOver = "TimeOver";

// The betting options' buttons.
inline constexpr const char* kRepeat = "Repeat";
inline constexpr const char* kDoubleBet = "DoubleBet";
inline constexpr const char* kUndo = "Undo";
inline constexpr const char* kShowHideNeighbourSpecialBets = "ShowHideNeighbourSpecialBets";

// The chip selector: a chip was picked.
inline constexpr const char* kButtonClick = "buttonClick";

// A betting table (BetSpots) and its spots.
inline constexpr const char* kSendChip = "SendChip";
inline constexpr const char* kUpdateBet = "UpdateBet";
inline constexpr const char* kShowWinnings = "ShowWinnings";
inline constexpr const char* kEndGame = "EndGame";
inline constexpr const char* kClearTableEvent = "ClearTableEvent";
inline constexpr const char* kRepeatEvent = "RepeatEvent";
inline constexpr const char* kDoubleBetEvent = "DoubleBetEvent";
inline constexpr const char* kUndoEvent = "UndoEvent";
inline constexpr const char* kDisableBettingEvent = "DisableBettingEvent";
inline constexpr const char* kEnableBettingEvent = "EnableBettingEvent";
inline constexpr const char* kClearAllLastBetsEvent = "ClearAllLastBetsEvent";
inline constexpr const char* kMobileTip = "MobileTip";
inline constexpr const char* kCloneChipEvent = "CloneChipEvent";

// The video (VideoManager): a second after the stream's metadata arrived, or when a stream
// stays silent (the game goes on without video); every second's readings; the metadata; a
// click and a double click on the picture.
inline constexpr const char* kVideoLoaded = "VideoLoaded";
inline constexpr const char* kVideoStats = "VideoStats";
inline constexpr const char* kVideoMetaDataReceived = "VideoMetaDataReceived";
inline constexpr const char* kVideoClick = "VideoClick";
inline constexpr const char* kVideoDoubleClick = "VideoDoubleClick";

}  // namespace roulette::events
