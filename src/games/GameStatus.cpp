/*
 * Runs the status panel: a countdown, a message that appears below or beside it, and a plate
 * behind the message. State messages are worded in `updateStatus` from the current GameState code,
 * while results and amounts are handed in by the caller. `initialize` builds the art and sets the
 * horizontal layout, and the null checks on `plate` let the other methods run before it. Two blink
 * timers work independently, one switching the message colour and the other the countdown's
 * visibility. The countdown's own events come back to `timeEndingSoon` and `timeOver`, which pass
 * them on as events of the panel.
 */
#include "games/GameStatus.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/Tween.h"
#include "games/CountdownTimer.h"
#include "games/GameState.h"
#include "games/StatusText.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/GlobalConfig.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>

#include <chrono>

namespace roulette {

namespace {

constexpr double kPanelWidth = GameStatus::kPanelWidth;
constexpr double kPanelHeight = GameStatus::kPanelHeight;
constexpr double kMessageDrop = 24;  // the message's distance below the panel's bottom
constexpr double kTimerInset = 5;
constexpr double kTimerDiameter = 54;
// The message beside the countdown: from the countdown's right to the panel's right inset.
constexpr double kBesideLeft = kTimerInset + kTimerDiameter + kTimerInset;
// The left edge is 5 + 54 + 5 = 64 and the right inset is 10, so the message gets the panel's
// width less 74.
constexpr double kBesideWidth = kPanelWidth - kBesideLeft - 2 * kTimerInset;

// The panel graphic: a dark rounded plate with a gold rim.
ShapeClip* statusBackground() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kPanelWidth, kPanelHeight), 10, 10);
    QLinearGradient shade(0, 0, 0, kPanelHeight);
    shade.setColorAt(0, QColor(0x2a, 0x2a, 0x2a, 235));
    shade.setColorAt(1, QColor(0x05, 0x05, 0x05, 235));
    auto* art = new ShapeClip(outline, QBrush(shade), QPen(QColor(0xd4, 0xaf, 0x37), 2));
    art->setMouseEnabled(false);
    return art;
}

}  // namespace

GameStatus::GameStatus(Platform& services, QGraphicsItem* parent)
    : Clip(parent),
      platform(services),
      messageBlink(services.scheduler, std::chrono::milliseconds(kBlinkMs)),
      countdownBlink(services.scheduler, std::chrono::milliseconds(kBlinkMs)) {
    background = addChild(QStringLiteral("bg"), new Clip);
    message = addChild(QStringLiteral("statusMsg"), new TextField);
    countdown = addChild(QStringLiteral("timerMC"), new CountdownTimer(services));
    message->setVisible(false);

    // Each tick flips between the two style colours and formats again with the stored `size`, so a
    // result in large type keeps its size while it blinks.
    messageBlink.onTimer = [this] {
        winningColour = !winningColour;
        colour = Style::getInstance().getPropertyAsColor(winningColour ? "winningMessagesTxt" : "gameMessagesTxt");
        applyFormat(size);
    };
    countdownBlink.onTimer = [this] { countdown->setVisible(!countdown->isVisible()); };
    countdown->addEventListener(
        events::kTimeEndingSoon, [this](const EventParams&) { timeEndingSoon(); }, lifetime.token());
    countdown->addEventListener(
        events::kTimeOver, [this](const EventParams&) { timeOver(); }, lifetime.token());
}

// May be called again: the art and the layout are made only the first time, guarded by `panelArt`,
// while the colour, text, size and countdown are reset on every call.
void GameStatus::initialize() {
    colour = Style::getInstance().getPropertyAsColor("gameMessagesTxt");
    size = kMessageSize;
    countdown->initialize();
    messageBlink.stop();
    if (panelArt == nullptr) {
        const double left = (GlobalConfig::STAGE_WIDTH - kPanelWidth) / 2;
        background->setX(left);
        panelArt = background->addChild(QStringLiteral("MGameStatusBG"), statusBackground());
        // The plate goes below everything else, so the panel overlaps it and the message lies on it.
        plate = addChild(QStringLiteral("plate"), statusBackground());
        plate->setZValue(-1);
        plate->setX(left);
        plate->setVisible(false);
        countdown->setPos(left + kTimerInset, kTimerInset);
        message->setX(left);
        message->setFieldWidth(kPanelWidth);
    }
    showMessage(false);
    setMessage(Language::getInstance().getProperty("pleasewait"));
    applyFormat(kMessageSize);
}

// The heights are worked out from the panel's position at this moment. Message and plate are
// siblings of `background`, not its children, so moving it later does not carry them along.
void GameStatus::setForMobile() {
    message->setY(messageTop());
    if (plate != nullptr) {
        plate->setY(panelBottom() - 1);
        plate->setVisible(false);
    }
    showMessage(false);
}

// `beside` is set first because `messageTop` depends on it. The tweens are stopped before y and
// opacity are written, or a reveal still running would overwrite both.
void GameStatus::placeMessageBeside(bool inside) {
    beside = inside;
    const double left = background->x() + (beside ? kBesideLeft : 0);
    message->setX(left);
    message->setFieldWidth(beside ? kBesideWidth : kPanelWidth);
    Tween::stopAll(*message);
    message->setY(messageTop());
    message->setOpacity(1);
    if (plate != nullptr) {
        Tween::stopAll(*plate);
        plate->setY(panelBottom() - 1);
        plate->setOpacity(1);
        plate->setVisible(!beside && message->isVisible());
    }
}

// Beside the countdown the text is centred on the panel's height: text 20 lower than the panel
// starts 10 below its top. This uses the text's present height, so the format should be set before
// the call.
double GameStatus::messageTop() const {
    if (beside)
        return background->y() + (kPanelHeight - message->textHeight()) / 2;
    return panelBottom() + kMessageDrop;
}

// A state without a language key leaves the previous text standing. Stopping the countdown here
// raises no "TimeOver", so `timeOver` does not run and the countdown does not begin to blink.
void GameStatus::updateStatus() {
    messageBlink.stop();
    winningColour = false;
    colour = Style::getInstance().getPropertyAsColor("gameMessagesTxt");
    const int state = GameState::state();
    if (const auto key = StatusText::languageKey(state)) {
        setMessage(Language::getInstance().getProperty(*key));
    }
    if (StatusText::stopsCountdown(state)) {
        countdown->stopTimer();
    }
    applyFormat(kMessageSize);
}

// `updateStatus` comes before the start because it may stop the countdown for the current state;
// the other way round it could stop the one just begun. The countdown is made visible since its
// blink may have ended in the hidden half.
void GameStatus::startTimer(int seconds) {
    countdownBlink.stop();
    updateStatus();
    countdown->setVisible(true);
    countdown->start(seconds);
    Tween::stopAll(*message);
    if (plate != nullptr) {
        Tween::stopAll(*plate);
        plate->setVisible(false);
    }
    showMessage(false);
}

void GameStatus::showBetStatus() {
    updateStatus();
    const double top = background->y();
    const std::chrono::milliseconds reveal(kRevealMs);
    const TweenOptions curve = TweenOptions().easing(Ease::EaseOutBack);
    if (plate != nullptr && !beside) {
        plate->setY(top);
        plate->setOpacity(0);
        plate->setVisible(true);
        // The plate moves from the panel's top to one unit above its bottom, and the message from
        // 24 below the top to 24 below the bottom, so the two slide down almost together.
        Tween::to(platform.frames, *plate, "y", panelBottom() - 1, reveal, curve);
        Tween::to(platform.frames, *plate, "opacity", 1, reveal, curve);
    }
    // Beside the countdown the message only fades in; below the panel it slides down too.
    message->setY(beside ? messageTop() : top + kMessageDrop);
    // Made transparent before it is shown, so that it does not appear at full strength ahead of
    // the fade.
    message->setOpacity(0);
    showMessage(true);
    Tween::to(platform.frames, *message, "y", messageTop(), reveal, curve);
    Tween::to(platform.frames, *message, "opacity", 1, reveal, curve);
    messageBlink.start();
    clearBlinking();
}

// An unknown result keeps the text already there, but the message is still shown and blinks.
void GameStatus::showGameResult(const std::string& result) {
    if (const auto text = StatusText::resultText(result)) {
        setMessage(*text);
    }
    messageBlink.stop();
    // A reveal still under way would leave the message where it started.
    Tween::stopAll(*message);
    message->setOpacity(1);
    if (plate != nullptr) {
        Tween::stopAll(*plate);
        plate->setY(panelBottom() - 1);
        plate->setOpacity(1);
        plate->setVisible(!beside);
    }
    showMessage(true);
    // The size is applied before `messageTop` is asked, because the centred position depends on
    // the text's height.
    applyFormat(kResultSize);
    message->setY(messageTop());
    messageBlink.start();
}

// Leaves the blink and the colour alone, so a blink begun by `showGameResult` carries on with the
// new text.
void GameStatus::showWinningAmount(double amount) {
    setMessage(StatusText::winningText(amount));
    applyFormat(kResultSize);
}

// Unlike a winning amount, a returned stake is shown steadily in the normal message colour.
void GameStatus::showReturnAmount(double amount) {
    messageBlink.stop();
    winningColour = false;
    colour = Style::getInstance().getPropertyAsColor("gameMessagesTxt");
    setMessage(StatusText::returnText(amount));
    applyFormat(kResultSize);
}

void GameStatus::clearBlinking() {
    countdownBlink.stop();
    countdown->setVisible(true);
}

// Only hides the message; its text stays and `messageText` still returns it.
void GameStatus::clearMessage() {
    messageBlink.stop();
    Tween::stopAll(*message);
    if (plate != nullptr) {
        Tween::stopAll(*plate);
        plate->setVisible(false);
    }
    showMessage(false);
}

std::string GameStatus::messageText() const {
    return message->text().toStdString();
}

bool GameStatus::messageShown() const {
    return message->isVisible();
}

// The size is remembered for the next blink tick, which formats the message again with it.
void GameStatus::applyFormat(double textSize) {
    size = textSize;
    TextFormat format;
    format.size = textSize;
    format.bold = false;
    format.color = colour;
    format.align = TextAlign::Center;
    message->setFormat(format);
}

// Setting the same text again does nothing, so `onMessageChanged` reports real changes only.
// `showMessage` keeps the same rule for visibility.
void GameStatus::setMessage(const std::string& text) {
    const QString next = QString::fromStdString(text);
    if (next == message->text()) {
        return;
    }
    message->setText(next);
    if (onMessageChanged) {
        onMessageChanged();
    }
}

void GameStatus::showMessage(bool shown) {
    if (shown == message->isVisible()) {
        return;
    }
    message->setVisible(shown);
    if (onMessageChanged) {
        onMessageChanged();
    }
}

// The state is written first because `updateStatus` reads it to choose the wording, and the
// warning goes out last, when the panel already shows it. If the state is BETS_CLOSING already, no
// warning is raised.
void GameStatus::timeEndingSoon() {
    if (GameState::state() == GameState::BETS_CLOSING) {
        return;
    }
    GameState::state(GameState::BETS_CLOSING);
    updateStatus();
    dispatchEvent(events::kWarnEndBetting);
}

// The countdown at "00" blinks until `clearBlinking`, which `showBetStatus` also calls, or the
// next `startTimer`.
void GameStatus::timeOver() {
    countdownBlink.start();
    dispatchEvent(events::kTimerEnded);
}

double GameStatus::panelBottom() const {
    return background->y() + kPanelHeight;
}

}  // namespace roulette
