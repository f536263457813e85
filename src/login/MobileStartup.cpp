#include "login/MobileStartup.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/GameState.h"
#include "platform/Device.h"
#include "platform/HttpTransport.h"
#include "platform/LocalStorage.h"
#include "platform/Platform.h"
#include "utilities/GlobalConfig.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace roulette {

namespace {

constexpr double kButtonWidth = 320;
constexpr double kButtonHeight = 80;

TextField* label(const QString& text, double size, std::uint32_t color, double width) {
    TextFormat format;
    format.size = size;
    format.bold = true;
    format.color = color;
    format.align = TextAlign::Center;
    auto* field = new TextField(text, format);
    field->setFieldWidth(width);
    return field;
}

}  // namespace

MobileStartup::MobileStartup(Platform& services, QGraphicsItem* parent) : Clip(parent), platform(services) {
    // Covers and takes every touch meant for the game screen below.
    background = addChild(QStringLiteral("bg"), new ShapeClip);
    title = addChild(QStringLiteral("title"), label(QStringLiteral("ROULETTE"), 56, 0xFFFFFF, 0));

    playOptionsMC = addChild(QStringLiteral("playOptionsMC"), new Clip);
    freeBtn = playOptionsMC->addChild(QStringLiteral("freeBtn"), new Clip);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, kButtonWidth, kButtonHeight), 12, 12);
    freeBtn->addChild(QStringLiteral("art"),
                      new ShapeClip(shape, QBrush(QColor(0xd4, 0xaf, 0x37)), QPen(QColor(0x6b, 0x3a, 0x1a), 3)));
    auto* freeTxt =
        freeBtn->addChild(QStringLiteral("freeTxt"), label(QStringLiteral("FREE PLAY"), 30, 0x2a1a08, kButtonWidth));
    freeTxt->setY((kButtonHeight - freeTxt->textHeight()) / 2);
    freeBtn->setMouseChildren(false);
    freeBtn->setButtonMode(true);
    freeBtn->onTap = [this](Clip&) { chooseFreePlay(GlobalConfig::MOBILE_PLAY_VERSION); };

    loaderMC = addChild(QStringLiteral("loaderMC"), label(QStringLiteral("Loading..."), 28, 0xFFFFFF, 0));
    loaderMC->setVisible(false);
    fitStage();

    GameState::state(GameState::MOBILE_STARTUP);
}

void MobileStartup::fitStage() {
    const double width = GlobalConfig::STAGE_WIDTH;
    const double height = GlobalConfig::STAGE_HEIGHT;
    QPainterPath stage;
    stage.addRect(0, 0, width, height);
    QLinearGradient felt(0, 0, 0, height);
    felt.setColorAt(0, QColor(0x0b, 0x5e, 0x2f));
    felt.setColorAt(1, QColor(0x04, 0x2a, 0x14));
    background->clear();
    background->addPath(stage, QBrush(felt));
    title->setFieldWidth(width);
    title->setY(height * 0.18);
    freeBtn->setPos((width - kButtonWidth) / 2, height * 0.5);
    loaderMC->setFieldWidth(width);
    loaderMC->setY(height * 0.5);
}

void MobileStartup::chooseFreePlay(const std::string& version) {
    if (isWaiting) {
        return;
    }
    GlobalConfig::FREE_PLAY = true;
    GlobalConfig::useHost(GlobalConfig::FREE_PLAY_HOST);
    GameState::state(GameState::MOBILE_FREE_PLAY);
    GlobalConfig::MOBILE_PLAY_VERSION = version;
    showChoices(false);
    isWaiting = true;
    const std::string email = platform.storage.read(kStorageArea, "email").value_or("");
    platform.storage.write(kStorageArea, "email", email);
    dispatchEvent(FREE_PLAY);
}

void MobileStartup::freePlayError() {
    isWaiting = false;
    showChoices(true);
}

void MobileStartup::returnToChoices() {
    isWaiting = false;
    showChoices(true);
}

void MobileStartup::showChoices(bool on) {
    playOptionsMC->setVisible(on);
    loaderMC->setVisible(!on);
}

std::string MobileStartup::userID() const {
    std::string fragment;
    if (const auto stored = platform.storage.read(kStorageArea, "userID"); stored && !stored->empty()) {
        fragment = "&user_id=" + urlEncode(*stored);
    }
    return fragment + "&email=" + urlEncode(platform.storage.read(kStorageArea, "email").value_or(""));
}

void MobileStartup::userID(const std::string& id) {
    platform.storage.write(kStorageArea, "userID", id);
    platform.storage.flush();
}

void MobileStartup::launchSite() {
    if (!GlobalConfig::MAIN_SITE_URL.empty()) {
        platform.device.openInBrowser(GlobalConfig::MAIN_SITE_URL);
    }
}

}  // namespace roulette
